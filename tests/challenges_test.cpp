// The ladder's test at each round end, and the popup that pays its reward.
#include "progression/challenges.h"

#include <SimpleIni.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/real.h"
#include "progression/reward.h"
#include "progression/save_file.h"
#include "test_game.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {
namespace {

// Plays a round end by writing its result into the game state and calling chal, then checks the
// challenge number, the streak and the oReward popup. Completing a rung moves the number at once
// and creates a popup, but the coins are paid only when the popup takes a press in one of its
// later updates. Most of the rule tests therefore need no frames, while the popup tests count
// frames exactly. Several tests destroy the popup between rounds so that the next count starts
// from none.
struct Round {
  int mode;
  long score;
  // Rows fill the fields in order and leave the rest at 0: {2, 44, 0, 0, 0, 6, 6} is mode 2 with
  // 44 points, sky 6 and ground 6.
  int player = 0, hat = 0, rope = 0, sky = 0, ground = 0;
};

struct ChallengesTest : ::testing::Test {
  test::TestGame t;
  // This refers into the game that t owns, so t has to be declared first: members are built in the
  // order of declaration.
  Game& g = *t.g;

  // A round end as the round-end screen reports it.
  void end_round(const Round& r) {
    g.s.mode = r.mode;
    g.s.scr = r.score;
    g.s.active_player = r.player;
    g.s.active_hat = r.hat;
    g.s.active_rope = r.rope;
    g.s.active_back = r.sky;
    g.s.active_ground = r.ground;
    chal(g);
  }
  oReward* popup() { return g.engine.first<oReward>(); }
  // Holds a press for one frame. The call is itself one update of the popup, so it counts in the
  // frame sums of the tests below.
  void press_and_run() {
    g.input.pressed = g.input.held = true;
    t.run(1);
    g.input.held = false;
  }
};

TEST_F(ChallengesTest, SingleRoundRulesNeedModeScoreAndItems) {
  struct Case {
    int challenge;
    Round round;
    bool completes;
  };
  // Neighbouring rows often differ in one field, so a failure points at one condition: for
  // challenge 16 the rows with characters 0 and 3 share mode 1 and 35 points.
  const Case cases[] = {
      {36, {0, 44}, true},
      {36, {0, 45}, false},                 // exactly, not at least
      {1, {1, 50}, false},                  // wrong mode
      {1, {0, 4}, false},                   // one short
      {16, {1, 35, 0}, true},               // character 0 itself
      {16, {1, 35, 3}, false},              //
      {7, {4, 10, 0}, false},               // anyone but character 0
      {7, {4, 10, 5}, true},                //
      {2, {0, 10, 0, 1}, true},             // hat 1
      {2, {0, 10, 0, 2}, false},            //
      {26, {9, 50, 0, 0, 4}, true},         // rope 4
      {26, {9, 50, 0, 0, 3}, false},        //
      {15, {0, 40, 0, 0, 0, 1}, true},      // sky 1
      {37, {2, 44, 0, 0, 0, 6, 6}, true},   // sky and ground both
      {37, {2, 44, 0, 0, 0, 0, 6}, false},  //
      {40, {0, 40, 12, 6}, true},           // character and hat both
      {40, {0, 40, 11, 6}, false},          //
      {50, {0, 100}, true},                 // the last rung
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.challenge);
    // Without this, the popup of an earlier completed case would be counted with the new one.
    g.engine.destroy_all<oReward>();
    // Setting the number directly keeps each case independent of whether the one before it
    // completed.
    g.s.challenge = c.challenge;
    end_round(c.round);
    EXPECT_EQ(g.s.challenge, c.challenge + (c.completes ? 1 : 0));
    EXPECT_EQ(g.engine.count<oReward>(), c.completes ? 1 : 0);
  }
}

TEST_F(ChallengesTest, InARowCountsOnlyUnbrokenQualifyingRounds) {
  struct Case {
    std::vector<Round> rounds;
    std::vector<int> challenge_after;
  };
  // Challenge 19 wants 20 points three times in a row. In the last row 25 starts the count, 19
  // clears it, and three rounds of exactly 20 then complete the rung; had 19 merely been skipped,
  // the fourth round would have done so.
  const Case cases[] = {
      {{{0, 25}, {0, 30}, {0, 21}}, {19, 19, 20}},
      // A round in another mode breaks the streak, however well it went.
      {{{0, 25}, {0, 30}, {1, 50}, {0, 40}, {0, 41}, {0, 22}}, {19, 19, 19, 19, 19, 20}},
      {{{0, 25}, {0, 19}, {0, 20}, {0, 20}, {0, 20}}, {19, 19, 19, 19, 20}},
  };
  for (const Case& c : cases) {
    g.s.challenge = 19;
    g.s.streak = 0;
    for (std::size_t i = 0; i < c.rounds.size(); ++i) {
      SCOPED_TRACE(i);
      end_round(c.rounds[i]);
      EXPECT_EQ(g.s.challenge, c.challenge_after[i]);
    }
    EXPECT_EQ(g.s.streak, 0);  // renewed for the next challenge
  }
  // Challenge 22 needs four; the count carried from 19 must not help it.
  g.s.challenge = 22;
  // Each of these rounds meets challenge 22, so the count stands at 3 and the rung is still open
  // until the fourth.
  for (int i = 0; i < 3; ++i) end_round({1, 20});
  EXPECT_EQ(g.s.challenge, 22);
  EXPECT_EQ(g.s.streak, 3);
  end_round({1, 20});
  EXPECT_EQ(g.s.challenge, 23);
}

TEST_F(ChallengesTest, OneRoundMovesTheLadderOneStepOnly) {
  g.s.challenge = 6;
  end_round({4, 12, 1});  // meets 6 and would meet 7 too
  EXPECT_EQ(g.s.challenge, 7);
  EXPECT_EQ(g.engine.count<oReward>(), 1);
  // No frame has run since the round end, so the sound starts with the round end and does not wait
  // for the popup's first update.
  EXPECT_EQ(t.audio.played_this_frame(), std::vector<Sound>{Sound::sndReward});
  g.engine.destroy_all<oReward>();
  // The same result, reported again, now completes 7: mode 4, 12 points where 10 are needed, and a
  // character other than 0.
  end_round({4, 12, 1});
  EXPECT_EQ(g.s.challenge, 8);
}

TEST_F(ChallengesTest, SkipFlagMovesOnceWhateverTheRound) {
  g.s.challenge = 19;
  // One more good round would complete 19, but the round below scores 0 in the wrong mode, so only
  // the flag can move the ladder.
  g.s.streak = 2;
  g.s.skippp = 1;
  end_round({1, 0});
  EXPECT_EQ(g.s.challenge, 20);
  EXPECT_EQ(g.s.skippp, 0);
  EXPECT_EQ(g.s.streak, 0);
  EXPECT_EQ(g.engine.count<oReward>(), 1);
  g.engine.destroy_all<oReward>();
  end_round({1, 0});  // the flag was used up
  EXPECT_EQ(g.s.challenge, 20);
  EXPECT_FALSE(g.engine.exists<oReward>());
}

TEST_F(ChallengesTest, FinishedLadderOpensNothingButSkipsStillCount) {
  // One past the last rung, 50, so there is no rule left to meet.
  g.s.challenge = 51;
  g.s.streak = 0;
  end_round({0, 1000});
  EXPECT_EQ(g.s.challenge, 51);
  EXPECT_FALSE(g.engine.exists<oReward>());
  EXPECT_EQ(g.s.streak, 0);

  // Skips past the table pay nothing and show the number as it is.
  for (int expect : {52, 53, 54}) {
    g.engine.destroy_all<oReward>();
    g.s.skippp = 1;
    end_round({0, 0});
    EXPECT_EQ(g.s.challenge, expect);
    ASSERT_TRUE(g.engine.exists<oReward>());
    const long coins = g.s.coins;
    // The popup ignores presses up to its 69th update, so after 70 frames the next press counts.
    t.run(70);
    press_and_run();
    EXPECT_EQ(popup()->pressed, 1);
    EXPECT_EQ(g.s.coins, coins);
    const auto& calls = t.draw.calls();
    // The popup shows the number just left, not the new one: 51 after the step from 51 to 52.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const DrawCall& d) {
      return d.text == std::to_string(expect - 1);
    }));
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const DrawCall& d) { return d.text == "0COINS"; }));
  }
}

TEST_F(ChallengesTest, PopupDrawsItsPartsInOrder) {
  t.run(1);
  // The positions below are worked out for this height, so another one stops the test here.
  ASSERT_EQ(g.H(), 960);
  g.s.challenge = 9;
  end_round({6, 15});
  oReward& r = *popup();
  EXPECT_EQ(r.depth, depth::kReward);
  // It starts one full view height above the top edge, at minus H.
  EXPECT_EQ(r.in, -960);
  t.run(20);
  // The rays are drawn with anim as it stood before this frame's quarter step, while the ribbon's
  // frame below already counts all 20 steps.
  const double in = r.in, anim_before = r.anim - 0.25;
  const auto& calls = t.draw.calls();
  // Other objects draw into the same frame, so the parts are located relative to the first ray
  // instead of by fixed index.
  const auto spin = std::find_if(calls.begin(), calls.end(),
                                 [](const DrawCall& d) { return d.sprite == Spr::sSpin; });
  ASSERT_NE(spin, calls.end());
  const auto at = static_cast<std::size_t>(spin - calls.begin());
  ASSERT_GE(at, 1u);
  ASSERT_GE(calls.size(), at + 12);
  const Palette& p = g.s.palette;
  const Colour gold = merge_colour(p.yellow, p.orange, 0.5);

  const DrawCall& veil = calls[at - 1];
  EXPECT_EQ(veil.kind, DrawCall::Kind::Rect);
  EXPECT_EQ(veil.colour, kPureWhite);
  EXPECT_DOUBLE_EQ(veil.alpha, r.aaa);
  EXPECT_DOUBLE_EQ(veil.w, 640);
  EXPECT_DOUBLE_EQ(veil.h, 960);
  // Six rays 60 degrees apart make a full turn. The factor 4 turns a quarter step of anim into one
  // degree.
  for (int i = 0; i < 6; ++i) {
    const DrawCall& ray = calls[at + static_cast<std::size_t>(i)];
    EXPECT_EQ(ray.sprite, Spr::sSpin);
    EXPECT_DOUBLE_EQ(ray.angle, 60 * i + 4 * anim_before);
    EXPECT_EQ(ray.colour, p.yellow);
    EXPECT_DOUBLE_EQ(ray.alpha, 0.5);
    EXPECT_DOUBLE_EQ(ray.x, 324);
    EXPECT_DOUBLE_EQ(ray.y, in);
  }
  // The gold circle lies 8 px lower and has to come first, or it would be painted over the yellow
  // one.
  EXPECT_EQ(calls[at + 6].sprite, Spr::sCircle);
  EXPECT_EQ(calls[at + 6].colour, gold);
  EXPECT_DOUBLE_EQ(calls[at + 6].y, in + 8);
  EXPECT_EQ(calls[at + 7].sprite, Spr::sCircle);
  EXPECT_EQ(calls[at + 7].colour, p.yellow);
  EXPECT_DOUBLE_EQ(calls[at + 7].y, in);
  const DrawCall& ribbon = calls[at + 8];
  EXPECT_EQ(ribbon.sprite, Spr::sRibbon);
  EXPECT_DOUBLE_EQ(ribbon.frame, 5);  // 20 drawn frames of a quarter each
  EXPECT_DOUBLE_EQ(ribbon.xscale, 0.5);
  EXPECT_EQ(ribbon.colour, gold);
  EXPECT_DOUBLE_EQ(ribbon.y, in + 31);

  struct Text {
    const char* text;
    Font font;
    Colour colour;
    VAlign valign;
    double y;
  };
  // The two orange lines come with their drop shadow, 4 px lower in grey.
  const Text texts[] = {{"Challenge#Complete!", Font::fntCoins, kShadowGrey, VAlign::Top, in - 68},
                        {"Challenge#Complete!", Font::fntCoins, p.orange, VAlign::Top, in - 72},
                        {"8COINS", Font::fntCoins, kShadowGrey, VAlign::Bottom, in + 108},
                        {"8COINS", Font::fntCoins, p.orange, VAlign::Bottom, in + 104},
                        {"09", Font::fntTiny, kShadowGrey, VAlign::Top, in - 100}};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    // The offset 9 passes the six rays, two circles and the ribbon.
    const DrawCall& d = calls[at + 9 + i];
    SCOPED_TRACE(texts[i].text);
    EXPECT_EQ(d.text, texts[i].text);
    EXPECT_EQ(d.style.font, texts[i].font);
    EXPECT_EQ(d.style.colour, texts[i].colour);
    EXPECT_EQ(d.style.halign, HAlign::Center);
    EXPECT_EQ(d.style.valign, texts[i].valign);
    EXPECT_DOUBLE_EQ(d.style.alpha, 1);
    EXPECT_DOUBLE_EQ(d.x, 320);
    EXPECT_DOUBLE_EQ(d.y, texts[i].y);
  }

  t.run(1);  // the rays turn a degree a frame
  const auto next = std::find_if(t.draw.calls().begin(), t.draw.calls().end(),
                                 [](const DrawCall& d) { return d.sprite == Spr::sSpin; });
  EXPECT_DOUBLE_EQ(next->angle, 4 * anim_before + 1);
}

TEST_F(ChallengesTest, PopupPaysOnAPressAfterArrivalThenLeaves) {
  t.run(1);
  ASSERT_EQ(g.H(), 960);
  g.s.challenge = 9;
  g.s.coins = 100;
  end_round({6, 15});
  oReward& r = *popup();

  // Presses on its way in, up to the 69th update, are ignored.
  t.run(9);
  // Nine updates and this press make 10, the next 58 make 68, and the second press falls on the
  // 69th.
  press_and_run();
  t.run(58);
  press_and_run();
  EXPECT_EQ(r.pressed, 0);
  EXPECT_EQ(g.s.coins, 100);
  // The popup comes to rest at 480, half of H, so here it still has more than a pixel to go.
  EXPECT_TRUE(rlt(r.in, 479));

  press_and_run();  // the 70th update
  EXPECT_EQ(r.pressed, 1);
  EXPECT_EQ(g.s.coins, 108);
  CSimpleIniA ini;
  t.ini->wait();  // the write is made on the save's worker
  ASSERT_GE(ini.LoadFile(save_path(g).c_str()), 0);
  EXPECT_STREQ(ini.GetValue("Save", "Coins"), "108");
  // The file says 10 although challenge 9 is being paid, because the round end had moved the
  // ladder on before the claim was saved.
  EXPECT_STREQ(ini.GetValue("Save", "Challenge"), "10");

  press_and_run();  // once only; the first update after the claim
  EXPECT_EQ(g.s.coins, 108);
  const double veil = r.aaa;
  t.run(10);
  // The veil fades out during the leave, so its alpha has to be below the value noted after the
  // claim.
  EXPECT_TRUE(rlt(r.aaa, veil));
  ASSERT_TRUE(g.engine.exists<oReward>());  // 11 updates after the claim
  // This 12th update after the claim removes the popup, so r must not be read from here on.
  t.run(1);
  EXPECT_FALSE(g.engine.exists<oReward>());
  EXPECT_EQ(g.s.coins, 108);
}

TEST_F(ChallengesTest, PopupWaitsForAPressAfterArriving) {
  t.run(1);
  g.s.challenge = 1;
  end_round({0, 5});
  // Far beyond the 70 updates the arrival takes, to show that the popup neither pays nor leaves by
  // itself.
  t.run(600);
  oReward* r = popup();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->pressed, 0);
  EXPECT_TRUE(req(r->in, 480));
  EXPECT_TRUE(req(r->aaa, 0.25));
  const long coins = g.s.coins;
  press_and_run();
  EXPECT_EQ(g.s.coins, coins + 5);
}

}  // namespace
}  // namespace zl
