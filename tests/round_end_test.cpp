// The round-end screen, its buttons, sharing and the rating prompt.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/sharing.h"
#include "progression/catalogue.h"
#include "round/player.h"
#include "round/rope.h"
#include "round/set_vars.h"
#include "round/settle.h"
#include "screens/button.h"
#include "screens/lose.h"
#include "screens/notif.h"
#include "test_game.h"

namespace zl {
namespace {

TEST(RoundEndTest, MessagesFollowTheRound) {
  EXPECT_EQ(lose_messages(0, 0, 10)[0], "GAME OVER");
  EXPECT_EQ(lose_messages(1, 0, 10)[9], "THE BEST");
  // The second argument beats the first: with both at 1 each message is the time-up one. A third
  // argument of 666 beats the second in turn.
  for (const std::string& m : lose_messages(1, 1, 10)) EXPECT_EQ(m, "TIME'S UP!");
  for (const std::string& m : lose_messages(0, 1, 666)) EXPECT_EQ(m, "THE BEAST");
}

TEST(RoundEndTest, ClosingSoundPicksRecordThenCharacterThenHat) {
  struct Case {
    int best, character, hat;
    Sound cue;
  };
  // The rows leave lower-ranked causes set on purpose. The first has a record, a character and a
  // hat with sounds of their own, and the record must win; the second drops the record, so
  // character 14 wins over hat 6.
  for (const Case& c : {Case{1, 4, 6, Sound::sndRecord}, Case{0, 14, 6, Sound::sndLoseCharacter},
                        Case{0, 1, 6, Sound::sndLoseHat}, Case{0, 0, 0, Sound::sndLose}}) {
    test::TestGame t;
    t.run(260);
    t.g->s.best = c.best, t.g->s.active_player = c.character, t.g->s.active_hat = c.hat;
    settle_round(*t.g);
    const auto& played = t.audio.played_this_frame();
    // Other cues may play in the same frame, so the expected one is searched for rather than
    // compared with the whole list.
    EXPECT_NE(std::find(played.begin(), played.end(), c.cue), played.end()) << c.character;
  }
}

TEST(RoundEndTest, NewItemBadgeCountsOnlyAffordableUnownedItemsPastTheDefaults) {
  GameState s;
  set_vars(s);
  fill_costs(s);
  s.coins = 4;
  EXPECT_EQ(new_item_available(s), 0);  // the cheapest, the Baseball Cap, costs 5
  s.coins = 5;
  EXPECT_EQ(new_item_available(s), 1);
  // At 5 coins hat 1 is the only item within reach, so owning it takes the result from 1 back to
  // 0.
  s.hat[1] = 1;
  EXPECT_EQ(new_item_available(s), 0);
}

// g is a reference into t, so t has to stay declared before it.
struct RoundEndFlow : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;
  oButton* button(int id) { return t.with_id<oButton>(id); }
  // Starts a round with a one-frame tap and then leaves the jumper alone, so that the rope trips
  // him and the round-end screen opens.
  void trip() {
    t.run(260);
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 700\n" +
                             std::to_string(t.frame + 1) + " up\n"),
              "");
    ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
  }
  void click(double x, double y) {
    // A new script replaces the earlier events. The press falls on the current frame and the
    // release on the next, which is why two frames are run below.
    t.script = InputScript();
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down " + std::to_string(x) + " " +
                             std::to_string(y) + "\n" + std::to_string(t.frame + 1) + " up\n"),
              "");
    t.run(2);
  }
};

TEST_F(RoundEndFlow, ButtonsArriveAfterHalfASecondInTheirOrder) {
  trip();
  // Stops one frame short of the half second to show that no button comes early; the single frame
  // after it must bring all six.
  t.run(FRAME_RATE / 2 - 1);
  EXPECT_FALSE(g.engine.exists<oButton>());
  EXPECT_EQ(g.engine.first<oLose>()->ooo, 0);
  t.run(1);
  std::vector<int> ids;
  g.engine.each<oButton>([&](oButton& b) { ids.push_back(b.ID); });
  EXPECT_EQ(ids, (std::vector<int>{5, 6, 2, 4, 3, 0}));
  // The lower depth is drawn in front, which puts replay (id 0) over the direction button (id 5).
  EXPECT_LT(button(0)->depth, button(5)->depth);
}

TEST_F(RoundEndFlow, ButtonsDrawAtTheirRolesSizeFromTheFirstFrame) {
  trip();
  t.run(FRAME_RATE / 2);
  ASSERT_TRUE(g.engine.exists<oButton>());
  struct Case {
    Spr icon;
    double sc;
  };
  for (const Case& c : {Case{Spr::sRedo, 1}, Case{Spr::sSound, 0.4}, Case{Spr::sTwitter, 0.5},
                        Case{Spr::sDir, 0.3}, Case{Spr::sShuffle, 0.3}}) {
    const auto& calls = t.draw.calls();
    auto it = std::find_if(calls.begin(), calls.end(), [&](const DrawCall& d) {
      return d.kind == DrawCall::Kind::Sprite && d.sprite == c.icon;
    });
    ASSERT_NE(it, calls.end()) << c.sc;
    EXPECT_DOUBLE_EQ(it->xscale, c.sc * 0.2) << c.sc;  // one grow-in step: ts = 0.2
    // Its disc, drawn just before it in the role's colour and size.
    auto disc = std::find_if(std::make_reverse_iterator(it), calls.rend(), [](const DrawCall& d) {
      return d.kind == DrawCall::Kind::Sprite && d.sprite == Spr::sCircle;
    });
    // The reverse search starts at the call just before the icon and walks back, so it finds the
    // nearest earlier disc and not one belonging to a later button.
    ASSERT_NE(disc, calls.rend());
    EXPECT_DOUBLE_EQ(disc->xscale, c.sc * 0.2) << c.sc;
  }
  EXPECT_EQ(button(0)->color, g.s.palette.lime);
}

TEST_F(RoundEndFlow, ButtonsFireOnlyOnceGrownAndOnlyReleasedOverThem) {
  trip();
  t.run(FRAME_RATE / 2);
  oButton* dir = button(5);
  click(dir->x, dir->y);  // too early: the button is still growing
  EXPECT_EQ(g.s.dirr, 1);
  // Gives the button time to finish growing, so the same click that was ignored above now turns
  // dirr from 1 to -1.
  t.run(15);
  click(dir->x, dir->y);
  EXPECT_EQ(g.s.dirr, -1);
  // Pressed on it, slid off before the release: cancelled.
  t.script = InputScript();
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down " + std::to_string(dir->x) + " " +
                           std::to_string(dir->y) + "\n" + std::to_string(t.frame + 1) +
                           " move 320 100\n" + std::to_string(t.frame + 2) + " up\n"),
            "");
  // One frame each for the press, the slide and the release. Had the press fired, dirr would no
  // longer be -1.
  t.run(3);
  EXPECT_EQ(g.s.dirr, -1);
}

// Share (radius 64) and replay (radius 128) overlap at (320, 680): a press
// there holds in and fires only the one drawn on top, however short it is.
TEST(RoundEndButtonsTest, APressWhereButtonsOverlapFiresOnlyTheTopOne) {
  // With 0 the press and the release fall in the same frame, the shortest tap a script can
  // express.
  for (int held : {0, 1, 6}) {
    SCOPED_TRACE(held);
    test::TestGame t;
    Game& g = *t.g;
    t.run(260);
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 700\n" +
                             std::to_string(t.frame + 1) + " up\n"),
              "");
    ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
    t.run(FRAME_RATE / 2 + 20);  // the buttons have grown in
    t.script = InputScript();
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 680\n" +
                             std::to_string(t.frame + held) + " up\n"),
              "");
    int presses = 0;
    // The audio list covers a single frame, so frames are run one at a time and their press cues
    // added up. The 3 extra frames would catch a late second press.
    for (int i = 0; i < held + 3; ++i) {
      t.run(1);
      const auto& cues = t.audio.played_this_frame();
      presses += static_cast<int>(std::count(cues.begin(), cues.end(), Sound::sndPress));
    }
    EXPECT_EQ(g.s.redo, 1);
    // Share would have opened the browser, so an empty list shows that only replay fired.
    EXPECT_TRUE(t.browser.opened.empty());
    EXPECT_EQ(presses, 1);
  }
}

TEST_F(RoundEndFlow, ModeButtonWrapsAndShowsItsBanner) {
  trip();
  t.run(FRAME_RATE / 2 + 20);
  // Mode 9 is the last one, so the next click has to wrap to 0, and the banner's ID must match the
  // new mode.
  g.s.mode = 9;
  click(button(4)->x, button(4)->y);
  EXPECT_EQ(g.s.mode, 0);
  ASSERT_EQ(g.engine.count<oNotif>(), 1);
  EXPECT_EQ(g.engine.first<oNotif>()->ID, 0);
}

TEST_F(RoundEndFlow, ReplayClosesTheScreenAndTheRopeStartsTheNextRoundWithAHop) {
  trip();
  // Taken before the click, because the new round is recognised below by playz growing by one.
  const long plays = g.s.playz;
  t.run(FRAME_RATE / 2 + 20);
  click(button(0)->x, button(0)->y);
  EXPECT_EQ(g.s.redo, 1);
  ASSERT_TRUE(t.run_until([&] { return !g.engine.exists<oLose>(); }, 60));
  EXPECT_FALSE(g.engine.exists<oButton>());
  // Closing the screen does not start the round at once; the count rises some frames later, and
  // redo is back at 0 by then.
  ASSERT_TRUE(t.run_until([&] { return g.s.playz == plays + 1; }, 60));
  const oPlayer& p = *g.engine.first<oPlayer>();
  EXPECT_EQ(p.lose, 0);
  EXPECT_EQ(g.s.redo, 0);
  EXPECT_EQ(g.s.start, 0);
  t.run(1);
  // y grows downwards, so a y smaller than ground_y means the jumper is in the air.
  EXPECT_LT(p.y, p.ground_y);  // the little hop
}

TEST(SharingTest, MessageCountsTheCurrentModesBest) {
  EXPECT_EQ(share_message(0, 1234),
            "I jumped the rope 1,234 times in Zindaloo! Up for a challenge?");
  // Only a count of exactly 1 takes the singular; 0 is plural like the larger numbers. Modes 8 and
  // 9 have wordings of their own.
  EXPECT_EQ(share_message(0, 1), "I jumped the rope 1 time in Zindaloo! Up for a challenge?");
  EXPECT_EQ(share_message(0, 0), "I jumped the rope 0 times in Zindaloo! Up for a challenge?");
  EXPECT_EQ(share_message(8, 1234), "I scored 1,234 points in Zindaloo! Up for a challenge?");
  EXPECT_EQ(share_message(9, 1), "I hopped 1 time in Zindaloo! Up for a challenge?");

  test::TestGame t;
  t.g->s.hi[0] = 3;
  tweet(*t.g);
  ASSERT_EQ(t.browser.opened.size(), 1u);
  // The message is percent-encoded in the query: a space becomes %20, the exclamation mark %21 and
  // the question mark %3F. The address before it comes from the settings.
  EXPECT_EQ(t.browser.opened[0],
            t.g->settings.get("SHARE_INTENT_URL") +
                "?text=I%20jumped%20the%20rope%203%20times%20in%20Zindaloo%21%20Up%20for%20a%"
                "20challenge%3F&url=https%3A%2F%2Fzindaloo.example.com&hashtags=zindaloo");
}

TEST(SharingTest, RatingIsAskedOnceOnPhonesAtTheFiftiethRound) {
  struct Case {
    PlatformKind kind;
    long plays;
    int rated;
    bool asks;
    std::string store = "https://store.example/zindaloo";
  };
  // No store address configured, no prompt: it would lead nowhere.
  for (const Case& c :
       {Case{PlatformKind::IOS, 50, 0, true}, Case{PlatformKind::Android, 50, 0, true},
        Case{PlatformKind::IOS, 49, 0, false}, Case{PlatformKind::IOS, 50, 1, false},
        Case{PlatformKind::Desktop, 50, 0, false}, Case{PlatformKind::Android, 50, 0, false, ""}}) {
    test::TestGame t(c.kind, 750, 1334);
    t.g->s.URL = c.store;
    t.g->s.playz = c.plays;
    t.g->s.rated = c.rated;
    rating_prompt(*t.g);
    // Asserted rather than expected, because ratings[0] is read below and must exist.
    ASSERT_EQ(t.dialogs.ratings.size(), c.asks ? 1u : 0u);
    if (c.asks) {
      // Asking sets rated, and the row that starts with rated at 1 shows that this stops a second
      // prompt.
      EXPECT_EQ(t.g->s.rated, 1);
      const std::string store = c.kind == PlatformKind::Android ? "Google Play" : "iTunes";
      EXPECT_EQ(t.dialogs.ratings[0], "If you're having fun, consider leaving a rating on " +
                                          store +
                                          "! Your feedback will be used to make Zindaloo better.");
    }
  }
}

}  // namespace
}  // namespace zl
