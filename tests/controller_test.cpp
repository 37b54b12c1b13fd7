// Start-up, the intro, reset and the developer screenshot key.
#include "round/controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "progression/save_file.h"
#include "round/player.h"
#include "round/rope.h"
#include "screens/renderer.h"
#include "test_game.h"

namespace zl {
namespace {

// Follows the controller from the start of the scene through the intro into a round, by running a
// test game for a set number of frames and reading timers, state and live objects. Its countdowns
// are armed at creation: introTimer sets okayy and runs reset, which makes a rope, and the jumper
// appears two frames later. The other tests call reset directly, restart the scene by key, or take
// screenshots, with TESTING deciding whether the developer functions work. The controller is
// looked up afresh on each call because a scene restart replaces it.
oControl& control(test::TestGame& t) {
  return *t.g->engine.first<oControl>();
}

TEST(ControllerTest, SetUpArmsTheTimersForThePlatform) {
  struct Case {
    PlatformKind kind;
    int intro, spawn, achievement;
  };
  // On each platform the spawn comes 2 frames and the achievement timer 60 frames after the intro
  // ends: 240, 242 and 300 on the desktop.
  for (const Case& c :
       {Case{PlatformKind::Desktop, 240, 242, 300}, Case{PlatformKind::IOS, 120, 122, 180},
        Case{PlatformKind::Android, 120, 122, 180}}) {
    test::TestGame t(c.kind);
    oControl& k = control(t);
    EXPECT_EQ(k.timer_left(oControl::introTimer), c.intro);
    EXPECT_EQ(k.timer_left(oControl::spawnTimer), c.spawn);
    EXPECT_EQ(k.timer_left(oControl::achievementTimer), c.achievement);
    EXPECT_EQ(k.timer_left(oControl::pulseTimer), 1);
    EXPECT_EQ(k.okayy, 0);
    EXPECT_GT(k.depth, 1000);  // the sky is the back-most layer
    EXPECT_DOUBLE_EQ(k.shy, -t.g->H() / 2);
    EXPECT_EQ(t.g->s.start, 0);  // set by the renderer's creation
    EXPECT_TRUE(t.g->engine.exists<oRenderer>());
    EXPECT_FALSE(t.g->engine.exists<oRope>());
  }
}

TEST(ControllerTest, SetUpFillsTablesPaletteAndDefaults) {
  test::TestGame t;
  const GameState& s = t.g->s;
  // The tests for key R and the screenshots rely on this default, since they never set it to 1
  // themselves.
  EXPECT_EQ(s.TESTING, 1);
  EXPECT_EQ(s.TIME, 45);
  EXPECT_EQ(s.challenge, 1);
  EXPECT_EQ(s.player[0], 1);
  // Hat 0 counts as owned although its flag starts at 0, unlike the flag of character 0.
  EXPECT_EQ(s.hat[0], 0);
  EXPECT_EQ(s.cost[0][14], 1000);
  EXPECT_EQ(s.cost[4][8], 813);
  EXPECT_DOUBLE_EQ(s._vertical[7], 20);
  EXPECT_EQ(s.palette.white, (Colour{236, 240, 241}));
  EXPECT_EQ(s.SCR[9], "zindaloo_mode_10");
  EXPECT_EQ(s.ACH[0], "zindaloo_ach_1");
  EXPECT_EQ(s.fname, "zindaloo.ini");
}

TEST(ControllerTest, IntroEndsWithResetThenTheJumperTwoFramesLater) {
  test::TestGame t;
  // Frames are numbered from 0, so these end with frame 238 and introTimer has one step left.
  t.run(239);
  EXPECT_EQ(control(t).okayy, 0);
  EXPECT_EQ(t.g->s.playz, 0);
  t.run(1);  // frame 239: introTimer fires
  EXPECT_EQ(control(t).okayy, 1);
  EXPECT_EQ(t.g->s.playz, 1);
  EXPECT_EQ(t.g->engine.count<oRope>(), 1);
  EXPECT_FALSE(t.g->engine.exists<oPlayer>());
  // reset, run by a timer, armed the sweep for one frame: it has not fired yet.
  EXPECT_EQ(control(t).timer_left(oControl::ropeSweepTimer), 1);
  // Of spawnTimer's 242 frames, 240 have passed, so these two bring the jumper in.
  t.run(2);
  ASSERT_TRUE(t.g->engine.exists<oPlayer>());
  const oPlayer& p = *t.g->engine.first<oPlayer>();
  EXPECT_DOUBLE_EQ(p.y, t.g->H() / 2);
  EXPECT_DOUBLE_EQ(p.own_vertical, 12);
}

TEST(ControllerTest, ResetRenewsTheRoundAndSweepsOldRopesOneFrameLater) {
  test::TestGame t;
  t.run(260);
  GameState& s = t.g->s;
  // Sets the fields away from their starting values, so that one which reset forgot would show
  // below.
  s.scr = 17, s.best = 1, s.start = 1, s.grace = 0, s.hat_on = 0, s.hat_y = 40, s.TIME = 3;
  s.TU = 1, s.mode = 3, s.pause = 1;
  const long plays = s.playz;
  // The serial is kept instead of the pointer because the sweep removes the object, and a pointer
  // to it must not be followed afterwards.
  const auto old = t.g->engine.first<oRope>()->serial();
  reset(*t.g);
  EXPECT_EQ(s.scr, 0);
  EXPECT_DOUBLE_EQ(s.sp, 12);
  EXPECT_DOUBLE_EQ(s.sp2, 12);
  EXPECT_EQ(s.best + s.start + s.TU + s.pause, 0);
  EXPECT_EQ(s.grace, 1);
  EXPECT_EQ(s.hat_on, 1);
  EXPECT_EQ(s.TIME, 45);
  EXPECT_EQ(s.playz, plays + 1);
  EXPECT_DOUBLE_EQ(control(t).xxx, 1.5 * t.g->W());
  EXPECT_EQ(t.g->engine.count<oRope>(), 2);
  // The rope count is 2 both before and after this frame, so it cannot show the sweep; only the
  // missing old serial does.
  t.run(1);
  for (Object* o : t.g->engine.live()) EXPECT_NE(o->serial(), old);
  EXPECT_EQ(t.g->engine.count<oRope>(), 2);  // the new rope 0 and its rope 1
}

TEST(ControllerTest, KnobRollGivesEachSpecialStyleAboutOneRoundIn61) {
  test::TestGame t;
  t.run(250);
  int ones = 0, twos = 0;
  // The roll has 61 values, 40 to 100, so 24400 rounds give 400 expected hits for each special
  // one. The standard deviation is about 20, which makes the tolerance of 80 four of them.
  const int rounds = 24400;
  for (int i = 0; i < rounds; ++i) {
    reset(*t.g);
    const int nn = control(t).nn;
    ASSERT_GE(nn, 40);
    ASSERT_LE(nn, 100);
    ones += t.g->s.knoo == 1;
    twos += t.g->s.knoo == 2;
    EXPECT_EQ(t.g->s.knoo, nn == 69 ? 1 : nn == 82 ? 2 : 0);
    t.run(1);  // the sweep removes the old ropes
  }
  EXPECT_NEAR(ones, 400, 80);
  EXPECT_NEAR(twos, 400, 80);
}

TEST(ControllerTest, KeyRRestartsTheSceneOnlyAfterTheIntro) {
  test::TestGame t;
  ASSERT_EQ(t.script.parse("10 key R\n300 key R\n"), "");
  t.run(12);
  EXPECT_EQ(control(t).okayy, 0);
  // The key in frame 10 changed nothing: the timer has simply counted down 12 frames, to 228.
  EXPECT_EQ(control(t).timer_left(oControl::introTimer), 240 - 12);
  // With the 12 before, this makes 301 frames, numbered 0 to 300, so the second key press falls in
  // the last one.
  t.run(289);                      // through frame 300
  EXPECT_EQ(control(t).okayy, 0);  // the scene started again: the intro shows
  EXPECT_FALSE(t.g->engine.exists<oPlayer>());
  // The timer is still full because the restart waits for the end of frame 300, and the new
  // controller has not had a frame yet.
  EXPECT_EQ(control(t).timer_left(oControl::introTimer), 240);
}

struct ScreenshotTest : ::testing::Test {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "zl_shots";
  void SetUp() override {
    // Files left by an interrupted run would shift the first free number.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(ScreenshotTest, NamesNeverOverwriteAndAMissingFolderWritesNothing) {
  test::TestGame t;
  // Stands in for the real capture and reports whether the write worked. An ofstream creates no
  // folders, so a path in a missing folder fails here.
  t.shots = HeadlessScreenshots([](const std::string& path) {
    std::ofstream f(path, std::ios::binary);
    return static_cast<bool>(f << "png");
  });
  t.g->work_dir = dir.string();
  // With numbers 0 and 1 taken, the button's shot must become 2 and the direct call after it 3.
  std::ofstream(dir / "folder/scr1_0.png") << "x";
  std::ofstream(dir / "folder/scr1_1.png") << "x";
  ASSERT_EQ(t.script.parse("5 rdown\n6 rup\n"), "");
  t.run(7);  // during the intro, the right button already works
  EXPECT_TRUE(std::filesystem::exists(dir / "folder/scr1_2.png"));
  EXPECT_EQ(save_screenshot(*t.g, "scr1", "folder/"), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "folder/scr1_3.png"));
  EXPECT_EQ(save_screenshot(*t.g, "scr1", "missing/"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  t.g->s.TESTING = 0;
  EXPECT_EQ(save_screenshot(*t.g, "scr1", "folder/"), 0);
  // This is the next free name, so its absence also shows that the button press took a single
  // shot.
  EXPECT_FALSE(std::filesystem::exists(dir / "folder/scr1_4.png"));
}

}  // namespace
}  // namespace zl

namespace zl {
namespace {

// Players get TESTING 0: R, X, Shift and the right button then do nothing.
TEST(ControllerTest, DeveloperKeysDoNothingForPlayers) {
  // The setting is passed in as the game is set up, so the controller reads 0 instead of its
  // default 1.
  test::TestGame t(PlatformKind::Desktop, [](Game& g) { g.settings.set("TESTING", "0"); });
  t.run(260);
  GameState& s = t.g->s;
  EXPECT_EQ(s.TESTING, 0);
  s.coins = 777;
  save_update(*t.g);
  // Script lines name absolute frames, so the keys are placed at the current one. That lies after
  // the intro, during which R would do nothing even with TESTING at 1.
  const std::string f = std::to_string(t.frame);
  ASSERT_EQ(
      t.script.parse(f + " key X\n" + f + " key R\n" + f + " keydown SHIFT\n" + f + " rdown\n"),
      "");
  t.run(2);
  EXPECT_EQ(s.coins, 777);
  EXPECT_EQ(t.g->engine.first<oControl>()->okayy, 1);  // no restart
  EXPECT_EQ(s.skippp, 0);
}

}  // namespace
}  // namespace zl
