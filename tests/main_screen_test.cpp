// What the controller paints after the intro: title, score pop, bank pulse,
// best score, prompt, instructions and the oink corner.
#include <gtest/gtest.h>

#include <algorithm>

#include "progression/coins.h"
#include "round/controller.h"
#include "round/player.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

struct MainScreenTest : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;
  oControl& c() { return *g.engine.first<oControl>(); }
  bool drew(const std::string& text) {
    return std::any_of(t.draw.calls().begin(), t.draw.calls().end(),
                       [&](const DrawCall& d) { return d.text == text; });
  }
  void SetUp() override { t.run(260); }
};

TEST_F(MainScreenTest, IntroShowsOnlyTheCredits) {
  test::TestGame fresh;
  fresh.run(10);
  bool logos = false, sky = false;
  for (const DrawCall& d : fresh.draw.calls()) {
    logos |= d.kind == DrawCall::Kind::Sprite && d.sprite == Spr::sLogoUpper;
    sky |= d.kind == DrawCall::Kind::Tiled;
  }
  EXPECT_TRUE(logos);
  EXPECT_FALSE(sky);
}

TEST_F(MainScreenTest, ReadyScreenShowsPromptInstructionsAndBest) {
  EXPECT_TRUE(drew("ZINDALOO"));
  EXPECT_TRUE(drew("CLICK TO JUMP"));
  EXPECT_TRUE(drew("HI 0"));
  EXPECT_TRUE(
      drew("JUMP over the ROPE to earn POINTS and sometimes COINS, which can be spent in "
           "the SHOP##HOLD to jump HIGHER##Press L to login to Game Jolt"));
  g.s.hi[0] = 12345;
  g.s.ff = 0;  // a round has ended since the scene started
  t.run(1);
  EXPECT_TRUE(drew("HI 12,345"));
  EXPECT_FALSE(drew("HI 0"));
  EXPECT_TRUE(drew("CLICK TO JUMP"));
  EXPECT_EQ(
      std::count_if(t.draw.calls().begin(), t.draw.calls().end(),
                    [](const DrawCall& d) { return d.text.find("HOLD") != std::string::npos; }),
      0);

  test::TestGame phone(PlatformKind::Android, 720, 1280);
  phone.run(140);
  EXPECT_TRUE(std::any_of(phone.draw.calls().begin(), phone.draw.calls().end(),
                          [](const DrawCall& d) { return d.text == "TAP TO JUMP"; }));
}

TEST_F(MainScreenTest, ScorePopsAtMostOncePerTwoFrames) {
  std::vector<double> tsc;
  for (int i = 0; i < 8; ++i) {
    g.s.scr += 1;  // a score that changes every frame, as in Hangtime
    t.run(1);
    tsc.push_back(c().tsc);
  }
  int pops = 0;
  for (double v : tsc) pops += v > 1.15;
  EXPECT_EQ(pops, 4);
}

TEST_F(MainScreenTest, BankPulseGrowsFourFramesThenSnapsBack) {
  c().mscale = 0.1;
  std::vector<double> seen;
  for (int i = 0; i < 5; ++i) {
    t.run(1);
    seen.push_back(c().scale);
  }
  const std::vector<double> want = {0.04, 0.072, 0.0976, 0.11808, 0};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-9) << i;
}

TEST_F(MainScreenTest, TitleLeavesAtTheFirstJumpAndTheScoreDropsIn) {
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 700\n"), "");
  t.run(1);
  EXPECT_EQ(c().phas, 1);
  ASSERT_TRUE(t.run_until([&] { return c().phas == 2; }, 30));
  EXPECT_LT(c().shy, -g.H() / 2 + 1);  // the score starts half a screen up
  t.run(80);
  EXPECT_NEAR(c().shy, 0, 1);
}

TEST_F(MainScreenTest, OinkOnlyWhenNoRoundIsRunning) {
  // A press on the bank corner; true when this frame played the oink.
  auto press_bank = [&] {
    t.script = InputScript();
    EXPECT_EQ(t.script.parse(std::to_string(t.frame) + " down 620 940\n" +
                             std::to_string(t.frame + 1) + " up\n"),
              "");
    t.run(1);
    const auto& played = t.audio.played_this_frame();
    const bool heard = std::find(played.begin(), played.end(), Sound::sndOink) != played.end();
    t.run(1);
    return heard;
  };
  // Ready, the press on the corner starts a jump first, so the round is under way.
  EXPECT_FALSE(press_bank());
  EXPECT_EQ(g.s.start, 1);
  EXPECT_FALSE(press_bank());  // a running round
  settle_round(g);
  EXPECT_TRUE(press_bank());  // the round-end screen
  g.s.sound = 0;
  EXPECT_FALSE(press_bank());
}

}  // namespace
}  // namespace zl
