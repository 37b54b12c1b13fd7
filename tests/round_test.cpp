// The jumper, the rope and the modes working together in real rounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/bot.h"
#include "platform/real.h"
#include "progression/coins.h"
#include "round/controller.h"
#include "round/modes.h"
#include "round/player.h"
#include "round/rope.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

// Plays rounds frame by frame in a test::TestGame and checks jumping, rope passes, speed rules,
// coins, records, hats, pausing and sound. Tests run past the intro first, then either script
// presses at absolute frame numbers or place the jumper and rope by hand and run a single frame.
// The outcome is read from the shared state g.s, where scr counts scored points and jumpz counts
// bottom passes, and from the live player, rope and coin objects. Tests that need a clean start
// for each case build a game of their own inside the loop.
constexpr long kReady = 260;  // the intro is over and the jumper stands

struct RoundTest : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;
  oPlayer& player() { return *g.engine.first<oPlayer>(); }
  oRope& rope(int id) { return *t.with_id<oRope>(id); }
  // Brings the game to a standing jumper. The two runs add up to kReady: 20 + 240 = 260 frames.
  void ready(int mode = 0) {
    g.s.mode = mode;
    t.run(kReady - 240);
    t.run(240);
    // The mode was already set during the intro, but a reset is still made so that the test begins
    // at the start of a round, with 3 frames for it to settle.
    if (mode != 0) {  // a fresh round in the mode
      reset(g);
      t.run(3);
    }
  }
  // Holds a touch from frame at to frame until. The point (320, 700) lies outside the left and top
  // strips, where presses are ignored.
  void press(long at, long until) {
    std::ostringstream s;
    s << at << " down 320 700\n" << until << " up\n";
    ASSERT_EQ(t.script.parse(s.str()), "");
  }
};

TEST_F(RoundTest, HeldJumpOfCharacterZeroPushesToItsTopSpeed) {
  ready();
  press(t.frame, t.frame + 40);
  std::vector<double> pushed;
  for (int i = 0; i < 10; ++i) {
    t.run(1);
    // The frame has already added gravity to vspeed, so it is taken off again to leave the push
    // alone.
    pushed.push_back(player().vspeed - player().gravity);  // before this frame's gravity
  }
  // After -3 and -5 each held frame adds 1.2 of lift, up to -13.4; the tenth frame then sets the
  // speed to -12.
  const std::vector<double> want = {-3, -5, -6.2, -7.4, -8.6, -9.8, -11, -12.2, -13.4, -12};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(pushed[i], want[i], 1e-9) << i;
  EXPECT_EQ(player().max_ach, 1);
  // The touch is still down at this point, since it lasts 40 frames, so the hold was ended by
  // reaching full power and not by a release.
  EXPECT_EQ(player().hold, 0);
  EXPECT_EQ(g.s.start, 1);
  EXPECT_EQ(g.s.hopz, 1);
}

TEST_F(RoundTest, ATapLiftsAtMostSevenPointTwoPixels) {
  ready();
  press(t.frame, t.frame + 1);
  double top = 0;
  for (int i = 0; i < 30; ++i) {
    t.run(1);
    // y grows downwards, so the height above the ground is ground_y - y.
    top = std::max(top, player().ground_y - player().y);
  }
  EXPECT_NEAR(top, 7.2, 1e-9);
  EXPECT_EQ(player().grounded, 1);
}

TEST_F(RoundTest, PressesInTheLeftOrTopStripNeverJump) {
  ready();
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 128 700\n" +
                           std::to_string(t.frame + 5) + " up\n" + std::to_string(t.frame + 10) +
                           " down 320 128\n" + std::to_string(t.frame + 15) + " up\n"),
            "");
  // Covers both presses. Each lies exactly on a strip's edge, x = 128 and then y = 128, so the
  // edge itself counts as part of the strip.
  t.run(20);
  EXPECT_EQ(g.s.start, 0);
  EXPECT_EQ(player().grounded, 1);
}

TEST(RopeTest, ABottomPassClearsAtTwelvePixelsAndTripsBelow) {
  for (const auto& [height, clears] : {std::pair{12.0, true}, std::pair{11.99, false}}) {
    test::TestGame t;
    Game& g = *t.g;
    t.run(kReady);
    // Start and grace are set by hand so that the very next pass counts. The rope is then put at
    // its lowest point, moving down, which makes the single frame below the bottom pass.
    g.s.start = 1;
    g.s.grace = 0;
    oPlayer& p = *g.engine.first<oPlayer>();
    p.y = p.ground_y - height;
    oRope& r = *g.engine.first<oRope>();
    r.up = 0;
    r.rope_y = r.limit_bottom;
    t.run(1);
    EXPECT_EQ(g.s.scr, clears ? 1 : 0) << height;
    EXPECT_EQ(g.engine.exists<oLose>(), !clears) << height;
    EXPECT_EQ(p.lose, clears ? 0 : 1);
    // jumpz goes up at each pass, cleared or not, while scr goes up only when the pass is cleared.
    EXPECT_EQ(g.s.jumpz, 1);
  }
}

TEST_F(RoundTest, WithoutFurtherPressesTheRoundTripsAtTheFirstPassAfterGrace) {
  ready();
  // The first of 60 updates, so the last one is start + 59. After a run t.frame already names the
  // next frame, hence the 1 taken off in the check.
  const long start = t.frame;
  press(start, start + 1);
  ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
  // 30 updates up to the top turn (grace ends), 30 down to the bottom pass.
  EXPECT_EQ(t.frame - 1, start + 59);
  EXPECT_EQ(g.s.scr, 0);
  EXPECT_EQ(g.s.jumpz, 1);
  EXPECT_EQ(g.s.grace, 0);
  EXPECT_EQ(player().lose, 1);
  // The rope swings on and bounces the tripped jumper at the next pass.
  ASSERT_TRUE(t.run_until([&] { return g.s.jumpz == 2; }, 200));
  // Upward speed is negative, so this is the bounce. The later pass still counts in jumpz but adds
  // no score.
  EXPECT_LT(player().vspeed, 0);
  EXPECT_EQ(g.s.scr, 0);
}

TEST_F(RoundTest, ScriptedClassicRoundScoresEveryClearedPass) {
  std::ifstream f(std::string(ZL_TEST_DIR) + "/fixtures/classic_round.txt");
  std::stringstream ss;
  ss << f.rdbuf();
  ASSERT_EQ(t.script.parse(ss.str()), "");
  long passes = 0, expected = 0;
  while (!g.engine.exists<oLose>() && t.frame < 5000) {
    const long before = g.s.jumpz;
    const oPlayer* p = g.engine.first<oPlayer>();
    // The height is read before the frame runs, because the pass is judged inside that frame. The
    // player may not exist yet during the first frames.
    const double height = p ? p->ground_y - p->y : 0;
    t.run(1);
    if (g.s.jumpz > before) {
      ++passes;
      // The pass that trips the jumper also raises jumpz, so it is left out of the expected score.
      if (!g.engine.exists<oLose>()) {
        EXPECT_GE(height, 12) << "pass " << passes;
        ++expected;
      }
    }
  }
  ASSERT_TRUE(g.engine.exists<oLose>());
  EXPECT_EQ(g.s.scr, expected);
  EXPECT_EQ(g.s.scr, 39);
  EXPECT_EQ(g.s.hi[0], 39);
  EXPECT_EQ(g.s.best, 1);
}

TEST(ModeTest, GrowingSpeedReachesFortyAndStays) {
  // From 20 to 40 takes 40 turns in modes 0 and 2, an average of 0.5 a turn, and 80 turns in mode
  // 9, an average of 0.25.
  for (const auto& [mode, turns] : {std::pair{0, 40}, std::pair{2, 40}, std::pair{9, 80}}) {
    GameState s;
    Random rng;
    s.mode = mode;
    s.sp = s.sp2 = 20;
    // Stops one turn short, so the speed must still be below 40; the next turn reaches it and one
    // more must not pass it.
    for (int i = 0; i < turns - 1; ++i) apply_turn_rule(s, rng);
    EXPECT_LT(s.sp, 40) << mode;
    apply_turn_rule(s, rng);
    EXPECT_DOUBLE_EQ(s.sp, 40) << mode;
    apply_turn_rule(s, rng);
    EXPECT_DOUBLE_EQ(s.sp, 40) << mode;
    EXPECT_DOUBLE_EQ(s.sp2, 40) << mode;
  }
}

TEST_F(RoundTest, FixedSpeedModesNeverMoveAtTwenty) {
  for (int mode : {4, 5, 6, 7}) {
    test::TestGame fresh;
    Game& gg = *fresh.g;
    gg.s.mode = mode;
    fresh.run(kReady);
    ASSERT_EQ(fresh.script.parse(std::to_string(fresh.frame) + " down 320 700\n"), "");
    oRope& r = *gg.engine.first<oRope>();
    double last = r.rope_y;
    for (int i = 0; i < 20; ++i) {
      fresh.run(1);
      // Frames in which the rope stands still are skipped, such as those before the press starts
      // the round. Any movement must be exactly the mode's fixed step.
      if (r.rope_y != last) {
        EXPECT_NEAR(std::fabs(r.rope_y - last), mode_rule(mode).fixed_speed, 1e-9);
      }
      last = r.rope_y;
    }
  }
}

TEST_F(RoundTest, DoubleDutchRopesStayMirrorsAndRandomRopesCanPassTogether) {
  ready(2);
  ASSERT_EQ(g.engine.count<oRope>(), 2);
  press(t.frame, t.frame + 8);
  for (int i = 0; i < 200; ++i) {
    t.run(1);
    if (g.engine.exists<oLose>()) break;
    // Mirrored about mid: with rope 0 at mid + 30, rope 1 must be at mid - 30.
    EXPECT_NEAR(rope(1).rope_y, 2 * rope(0).mid - rope(0).rope_y, 1e-9);
  }

  test::TestGame fresh;
  Game& gg = *fresh.g;
  gg.s.mode = 3;
  fresh.run(kReady + 3);
  gg.s.start = 1;
  gg.s.grace = 0;
  oPlayer& p = *gg.engine.first<oPlayer>();
  p.y = p.ground_y - 50;
  // Both ropes are put at the bottom in the same frame. Each one counts its own pass, so a single
  // jump gives 2 points and 2 passes.
  gg.engine.each<oRope>([](oRope& r) {
    r.up = 0;
    r.rope_y = r.limit_bottom;
  });
  fresh.run(1);
  EXPECT_EQ(gg.s.scr, 2);
  EXPECT_EQ(gg.s.jumpz, 2);
}

TEST_F(RoundTest, TopTurnAfterAFullPowerJumpKnocksTheHatOff) {
  ready();
  g.s.start = 1;
  oPlayer& p = player();
  oRope& r = *g.engine.first<oRope>();
  r.rope_y = r.limit_top;
  p.max_ach = 0;
  t.run(1);
  EXPECT_EQ(g.s.hat_on, 1);
  // Direction and height are set again so that the rope makes the same top turn as before. Only
  // the jumper differs: 100 pixels up, at -12 and with max_ach at 1.
  r.up = 1;
  r.rope_y = r.limit_top;
  p.y = p.ground_y - 100;
  p.vspeed = -12;
  p.max_ach = 1;
  t.run(1);
  EXPECT_EQ(g.s.hat_on, 0);
}

TEST_F(RoundTest, TimedModeCountsDownAndThenForbidsJumps) {
  ready(9);
  press(t.frame, t.frame + 2);
  t.run(1);
  EXPECT_EQ(g.s.scr, 1);  // a point for the jump itself
  g.s.TIME = 1;
  // Two ticks short of a full second, so the two frames below use up the last second and TIME goes
  // from 1 to 0.
  player().tick = FRAME_RATE - 2;
  t.run(2);
  EXPECT_EQ(g.s.TIME, 0);
  EXPECT_EQ(g.s.TU, 1);
  ASSERT_TRUE(t.run_until([&] { return player().grounded == 1 && t.frame > 300; }, 200));
  press(t.frame, t.frame + 3);
  t.run(3);
  EXPECT_EQ(player().grounded, 1);
  // Still 1 from the first jump, so the press made after time ran out was not counted.
  EXPECT_EQ(g.s.hopz, 1);
}

TEST(CoinTest, ChanceFollowsTheScoreAndTheMode) {
  struct Case {
    int mode;
    long score;
    double chance;
  };
  // The bounds are exclusive: 20 still gives 1/4 and 21 gives 1/3, 40 gives 1/3 and 41 gives 1/2,
  // 50 gives 1/2 and 51 gives 1. Modes 5 to 8 throw no coins at any score listed.
  for (const Case& c :
       {Case{0, 0, 0.25}, Case{0, 20, 0.25}, Case{0, 21, 1.0 / 3}, Case{0, 40, 1.0 / 3},
        Case{0, 41, 0.5}, Case{0, 50, 0.5}, Case{0, 51, 1}, Case{9, 60, 1}, Case{4, 0, 0.25},
        Case{5, 60, 0}, Case{6, 0, 0}, Case{7, 99, 0}, Case{8, 3000, 0}}) {
    EXPECT_DOUBLE_EQ(coin_chance(c.mode, c.score), c.chance) << c.mode << " " << c.score;
    test::TestGame t;
    t.run(kReady);
    t.g->s.mode = c.mode;
    t.g->s.scr = c.score;
    t.g->s.x2 = 1;
    const int rolls = 4000;
    // No frame runs between the throws, so no coin is collected and the count equals the number
    // thrown.
    for (int i = 0; i < rolls; ++i) spawn_coin(*t.g);
    // At a chance of 0.5 the standard deviation over 4000 rolls is about 0.008, so a tolerance of
    // 0.03 leaves room for nearly four of them.
    EXPECT_NEAR(t.g->engine.count<oCoin>() / double(rolls), c.chance, 0.03);
  }
}

TEST(CoinTest, CoinsArcIntoTheBankAndPulseIt) {
  test::TestGame t;
  t.run(kReady);
  Game& g = *t.g;
  oCoin* coin = g.engine.create<oCoin>(g.W() / 2, g.H() / 2);
  // The kind is fixed by hand to keep the result from depending on a random roll. A plain coin
  // adds 1 and a diamond 25, so the bank ends at 26.
  coin->diamond = 0;
  const double start_y = coin->y;
  t.run(3);
  EXPECT_LT(coin->y, start_y);  // it pops up first
  ASSERT_TRUE(t.run_until([&] { return g.s.coins > 0; }, 200));
  EXPECT_EQ(g.s.coins, 1);
  // run_until stops in the very frame the coin is banked, so the pulse is seen before it changes.
  EXPECT_DOUBLE_EQ(g.engine.first<oControl>()->mscale, 0.1);
  oCoin* diamond = g.engine.create<oCoin>(g.W() / 2, g.H() / 2);
  diamond->diamond = oCoin::kDiamondRoll;
  ASSERT_TRUE(t.run_until([&] { return g.s.coins > 1; }, 200));
  EXPECT_EQ(g.s.coins, 26);
}

TEST(CoinTest, NoCoinIsThrownOnceTheRoundHasEnded) {
  test::TestGame t;
  t.run(kReady);
  // At a score of 60 the chance would be 1, so 100 tries without a coin can only come from the
  // round having ended.
  t.g->s.scr = 60;
  settle_round(*t.g);
  for (int i = 0; i < 100; ++i) spawn_coin(*t.g);
  EXPECT_EQ(t.g->engine.count<oCoin>(), 0);
}

// Whatever ends the round, a round that beats the best leaves exactly its
// score as the best; in Hangtime the last point comes in the tripping frame.
TEST(BestTest, ARecordRoundLeavesItsOwnScoreAsTheBestInEveryMode) {
  for (int mode = 0; mode < kModes; ++mode) {
    // A new game for each mode, so no best score or record flag carries over.
    test::TestGame t;
    Game& g = *t.g;
    g.s.mode = mode;
    t.run(kReady);
    reset(g);
    t.run(3);
    Bot bot(mode == kHangtime ? 0 : 0.8, 3);  // skill 0: jumps too late, trips in the air
    t.bot = &bot;
    ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 30000)) << mode;
    ASSERT_GT(g.s.scr, 0) << mode;
    EXPECT_EQ(g.s.hi[mode], g.s.scr) << "mode " << mode;
    EXPECT_EQ(g.s.best, 1) << mode;
    if (mode == kHangtime) {
      EXPECT_EQ(g.engine.first<oPlayer>()->grounded, 0);
    }
  }
}

TEST_F(RoundTest, InvisibleRopeFadesAfterTheFirstJumpButItsKnobsStay) {
  ready(4);
  Bot bot;
  t.bot = &bot;  // keeps the round going
  // The rope is drawn as a strip and its knobs as sEnd sprites, so the draw calls tell the two
  // apart.
  auto rope_drawn = [&] {
    return std::any_of(t.draw.calls().begin(), t.draw.calls().end(),
                       [](const DrawCall& d) { return d.kind == DrawCall::Kind::Strip; });
  };
  ASSERT_TRUE(t.run_until([&] { return g.s.start == 1; }, 10));
  t.run(49);  // 50 updates of the started round
  EXPECT_NEAR(rope(0).vis, 1.0, 1e-9);
  EXPECT_TRUE(rope_drawn());
  t.run(100);
  EXPECT_FALSE(rope_drawn());
  // Shows the strip vanished while the round was still going, not because it had ended.
  EXPECT_FALSE(g.engine.exists<oLose>());
  EXPECT_TRUE(std::any_of(t.draw.calls().begin(), t.draw.calls().end(),
                          [](const DrawCall& d) { return d.sprite == Spr::sEnd; }));
}

TEST_F(RoundTest, PauseFreezesRopeAndJumperButSpinningKnobsTurn) {
  ready();
  press(t.frame, t.frame + 5);
  t.run(3);
  // Paused three frames into the jump, so that both the jumper and the rope would move if the
  // pause failed.
  g.s.pause = 1;
  g.s.knoo = 1;
  const double y = player().y, ry = rope(0).rope_y, az = rope(0).az;
  t.run(10);
  EXPECT_DOUBLE_EQ(player().y, y);
  EXPECT_DOUBLE_EQ(rope(0).rope_y, ry);
  // The knobs turn by 2 in each frame, so 10 paused frames add 20.
  EXPECT_DOUBLE_EQ(rope(0).az, az + 20);
}

TEST_F(RoundTest, WheelMovesBetweenHatsZeroAndEleven) {
  ready();
  struct Case {
    int from;
    const char* turn;
    int to;
  };
  // The wheel stops at both ends: up from 0 and down from 11 change nothing. Hat 12 lies beyond
  // its range, so it can be left by turning up but not reached by turning down.
  for (const Case& c : {Case{0, "up", 0}, Case{0, "down", 1}, Case{11, "down", 11},
                        Case{12, "down", 12}, Case{12, "up", 11}}) {
    g.s.active_hat = c.from;
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " wheel " + c.turn + "\n"), "");
    t.run(1);
    EXPECT_EQ(g.s.active_hat, c.to) << c.from << " " << c.turn;
  }
}

TEST_F(RoundTest, OnlyTallHatsTumbleOffWhenKnocked) {
  ready();
  for (int hat : {1, 2, 9, 10, 11}) {
    g.s.active_hat = hat;
    g.s.hat_on = 0;
    g.s.hat_y = 0;
    correct_speeds(g);
    t.run(5);
    const bool tumbles = hat == 2 || hat == 9 || hat == 10;
    EXPECT_EQ(g.s.hat_y > 0, tumbles) << hat;
    if (tumbles) {
      // The fall starts at 5 pixels a frame and gains 1 each frame, which makes 35 after five
      // frames.
      EXPECT_NEAR(g.s.hat_y, 5 + 6 + 7 + 8 + 9, 1e-9);
    }
  }
}

TEST_F(RoundTest, TraceListsTheRoundsSounds) {
  ready();
  g.s.sound = 1;
  press(t.frame, t.frame + 12);
  // The audio list covers a single frame, so the sounds of the whole round are gathered here.
  std::set<Sound> heard;
  for (int i = 0; i < 200 && !g.engine.exists<oLose>(); ++i) {
    t.run(1);
    heard.insert(t.audio.played_this_frame().begin(), t.audio.played_this_frame().end());
  }
  EXPECT_TRUE(heard.count(Sound::sndJump));
  EXPECT_TRUE(heard.count(Sound::sndRopeTurn));
  // With sound at 0 even a press that would jump must leave the list empty.
  g.s.sound = 0;
  press(t.frame, t.frame + 1);
  t.run(2);
  EXPECT_TRUE(t.audio.played_this_frame().empty());
}

}  // namespace
}  // namespace zl
