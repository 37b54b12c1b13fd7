// Achievements and leaderboards: what reaches the platform's service, and the
// desktop's trophies for every completion.
#include "online/achievements.h"

#include <gtest/gtest.h>

#include <set>

#include "fake_gamejolt.h"
#include "round/controller.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

using Post = RecordingAchievements::Post;
using test::TestGame;

std::string ach(int i) {
  return "zindaloo_ach_" + std::to_string(i + 1);
}

// The progress posts in order, as (id, percent).
std::vector<std::pair<std::string, double>> progress(const TestGame& t) {
  std::vector<std::pair<std::string, double>> out;
  for (const Post& p : t.achievements.posts)
    if (p.kind == Post::Kind::Progress) out.emplace_back(p.id, p.value);
  return out;
}

void expect_posts(const TestGame& t, const std::vector<std::pair<std::string, double>>& want) {
  const auto got = progress(t);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i].first) << i;
    EXPECT_NEAR(got[i].second, want[i].second, 0.01) << got[i].first;
  }
}

TEST(AchievementRoundEnd, CountersPostTheirShareThen100Always) {
  struct Case {
    long playz, hopz, jumpz;
    double p7, p8, p6;
  };
  const Case cases[] = {
      {999, 0, 9999, 99.9, 0, 99.99},
      {1000, 14999, 10000, 100, 99.99, 100},
      {5000, 15000, 123456, 100, 100, 100},
  };
  for (const Case& c : cases) {
    TestGame t(PlatformKind::IOS);
    t.g->s.playz = c.playz, t.g->s.hopz = c.hopz, t.g->s.jumpz = c.jumpz;
    post_round_counters(*t.g);
    expect_posts(t, {{ach(7), c.p7}, {ach(8), c.p8}, {ach(6), c.p6}});
  }
}

TEST(AchievementRoundEnd, ChallengeLadderReads100FromTheLastChallengeOn) {
  for (auto [challenge, percent] : {std::pair{1, 2.0}, {25, 50.0}, {50, 100.0}, {51, 100.0}}) {
    TestGame t(PlatformKind::Android);
    t.g->s.challenge = challenge;
    post_challenge_progress(*t.g);
    expect_posts(t, {{"CgkI_zindaloo_ach_1", percent}});
  }
}

TEST(AchievementRoundEnd, RoundEndPostsInOrderWithTheBestOnlyToItsMode) {
  TestGame t(PlatformKind::IOS);
  t.run(200);
  EXPECT_EQ(t.achievements.sign_ins, 1);
  GameState& s = t.g->s;
  s.mode = 3, s.scr = 77, s.best = 1, s.challenge = 1, s.skippp = 1;
  t.achievements.posts.clear();
  settle_round(*t.g);
  const auto& posts = t.achievements.posts;
  ASSERT_EQ(posts.size(), 5u);
  EXPECT_EQ(posts[0].kind, Post::Kind::Score);
  EXPECT_EQ(posts[0].id, "zindaloo_mode_4");
  EXPECT_EQ(posts[0].value, 77);
  EXPECT_EQ(posts[1].id, ach(7));
  EXPECT_EQ(posts[2].id, ach(8));
  EXPECT_EQ(posts[3].id, ach(6));
  // After the challenge check: the ladder moved on to challenge 2.
  EXPECT_EQ(posts[4].id, ach(0));
  EXPECT_NEAR(posts[4].value, 4, 1e-9);

  // No new best, no leaderboard post; no service, no round-end posts at all.
  t.g->engine.destroy_all<oLose>();
  t.run(1);
  s.best = 0;
  t.achievements.posts.clear();
  settle_round(*t.g);
  EXPECT_EQ(posts.size(), 4u);
  EXPECT_EQ(posts[0].id, ach(7));
  t.g->engine.destroy_all<oLose>();
  t.run(1);
  s.best = 1;
  t.achievements.is_available = false;
  t.achievements.posts.clear();
  settle_round(*t.g);
  EXPECT_TRUE(posts.empty());
}

TEST(AchievementCollection, CountsOnlyBuyableItemsAndNeverPassesAHundred) {
  struct Case {
    const char* what;
    std::function<void(GameState&)> own;
    std::vector<double> want;  // characters, ropes, hats, skies, grounds
  };
  const Case cases[] = {
      {"defaults only", [](GameState&) {}, {0, 0, 0, 0, 0}},
      {"13 of 14 characters",
       [](GameState& s) {
         for (int i = 1; i <= 13; ++i) s.player[i] = 1;
       },
       {92.857, 0, 0, 0, 0}},
      {"all characters and hats",
       [](GameState& s) {
         for (int i = 1; i <= 14; ++i) s.player[i] = 1;
         for (int i = 1; i <= 12; ++i) s.hat[i] = 1;
       },
       {100, 0, 100, 0, 0}},
      // A set flag on the free default is not a ninth rope.
      {"8 ropes and the default's flag",
       [](GameState& s) {
         for (int i = 0; i <= 8; ++i) s.ropee[i] = 1;
       },
       {0, 88.889, 0, 0, 0}},
      {"everything",
       [](GameState& s) {
         s.player.fill(1), s.ropee.fill(1), s.hat.fill(1), s.back.fill(1), s.ground.fill(1);
       },
       {100, 100, 100, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t(PlatformKind::IOS);
    settle_round(*t.g);
    c.own(t.g->s);
    t.achievements.posts.clear();
    collection_check(*t.g);
    expect_posts(t, {{ach(1), c.want[0]},
                     {ach(2), c.want[1]},
                     {ach(3), c.want[2]},
                     {ach(4), c.want[3]},
                     {ach(5), c.want[4]}});
  }
}

TEST(AchievementCollection, TimerChecksOnlyWhileARoundEndShowsAndIgnoresAvailability) {
  TestGame t;  // the desktop: no service, the posts go out all the same
  oControl& c = *t.g->engine.first<oControl>();
  t.run(5 * FRAME_RATE);
  EXPECT_EQ(c.timer_left(oControl::achievementTimer), 30 * FRAME_RATE);
  EXPECT_TRUE(progress(t).empty());
  t.run(30 * FRAME_RATE);
  EXPECT_TRUE(progress(t).empty());
  settle_round(*t.g);
  t.achievements.posts.clear();
  t.run(c.timer_left(oControl::achievementTimer));
  EXPECT_EQ(progress(t).size(), 5u);
  EXPECT_EQ(progress(t)[0].first, ach(1));
}

TEST(AchievementCorner, PhonesShowTheBoardsWhileHeldWhenTheServiceIs) {
  for (bool available : {true, false}) {
    TestGame t(PlatformKind::Android);
    t.achievements.is_available = available;
    t.g->input.pressed = t.g->input.held = true;
    leaderboard_corner(*t.g);
    leaderboard_corner(*t.g);
    EXPECT_EQ(t.achievements.shown, available ? 2 : 0);
    EXPECT_EQ(leaderboard_corner_shown(*t.g), available);
    EXPECT_TRUE(t.browser.opened.empty());
  }
}

// Without the platform's boards the corner leads to the game's Game Jolt page
// (the desktop) or its scores page (a phone), once per held press; without a
// game id or an address it leads nowhere and is not drawn.
TEST(AchievementCorner, WithoutBoardsItOpensTheGameJoltPageOrIsNotThere) {
  struct Case {
    PlatformKind kind;
    std::string game_id, scores_url, opens;
  };
  const std::string page = "https://gamejolt.com/games/zindaloo";
  const std::string scores = "https://gamejolt.com/games/zindaloo/4242/scores";
  for (const Case& c :
       {Case{PlatformKind::Desktop, "4242", "", page}, Case{PlatformKind::Desktop, "0", "", ""},
        Case{PlatformKind::Android, "4242", scores, scores},
        Case{PlatformKind::IOS, "4242", "", ""}, Case{PlatformKind::Android, "0", scores, ""}}) {
    TestGame t(c.kind);
    t.achievements.is_available = false;
    t.g->settings.set("GAMEJOLT_GAME_ID", c.game_id);
    t.g->settings.set("GAMEJOLT_SCORES_URL", c.scores_url);
    EXPECT_EQ(leaderboard_corner_shown(*t.g), !c.opens.empty()) << c.game_id << c.scores_url;
    t.g->input.pressed = t.g->input.held = true;
    leaderboard_corner(*t.g);
    t.g->input.pressed = false;
    leaderboard_corner(*t.g);
    const std::vector<std::string> want =
        c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens};
    EXPECT_EQ(t.browser.opened, want) << c.game_id << c.scores_url;
    EXPECT_EQ(t.achievements.shown, 0);
  }
}

// Every completion sends its trophy on the desktop, again at every check,
// whatever the service says; the phones send none.
TEST(AchievementTrophies, EveryCompletionOnTheDesktopSendsItsTrophy) {
  test::FakeGamejolt fake{"77", "a-made-up-test-key"};
  fake.add_user("alice", "tok");
  for (long id = 500; id < 509; ++id) fake.add_trophy(id);
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::IOS}) {
    TestGame t(kind, [&](Game& g) {
      fake.configure(g);
      g.settings.set("GAMEJOLT_TROPHY_BASE", "500");
      g.launch = {{"gjapi_username", "alice"}, {"gjapi_token", "tok"}};
    });
    GameState& s = t.g->s;
    s.playz = 1000, s.hopz = 10, s.jumpz = 10000, s.challenge = 51;
    s.ropee.fill(1);
    settle_round(*t.g);
    post_round_counters(*t.g);
    post_challenge_progress(*t.g);
    collection_check(*t.g);
    ASSERT_TRUE(settle(t));
  }
  // Replies may come in any order; what counts is what was sent.
  std::multiset<std::string> ids;
  int repeats = 0;
  for (const auto& r : fake.requests("trophies/add-achieved/")) {
    ids.insert(r.params.at("trophy_id"));
    if (r.message == "The user already has this trophy.") ++repeats;
  }
  // Once from the round end inside oLose's creation, once more from the calls.
  EXPECT_EQ(ids, (std::multiset<std::string>{"500", "500", "502", "506", "506", "507", "507"}));
  EXPECT_EQ(repeats, 3);
  EXPECT_EQ(fake.trophies("alice"), (std::set<long>{500, 502, 506, 507}));
}

}  // namespace
}  // namespace zl
