// The one pointer: a click within one frame still presses, and the desktop
// keys and pad buttons press where a click would.
#include "screens/key_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "progression/shop.h"
#include "round/player.h"
#include "round/rope.h"
#include "screens/button.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

TEST(InputStateTest, AReleaseInItsPressesFrameWaitsForTheNextFrame) {
  InputState in;
  in.device_move(10, 20, 30, 40);
  in.device_press();
  in.device_release();
  EXPECT_TRUE(in.pressed && in.held);
  EXPECT_FALSE(in.released);
  in.end_frame();
  EXPECT_TRUE(in.released);
  EXPECT_FALSE(in.pressed || in.held);
  in.end_frame();
  EXPECT_FALSE(in.released || in.held);
  // A release in a later frame takes effect at once.
  in.device_press();
  in.end_frame();
  in.device_release();
  EXPECT_TRUE(in.released);
  EXPECT_FALSE(in.held);
}

TEST(InputStateTest, AKeyHoldsThePointerWhereItPressedUntilItLetsGo) {
  InputState in;
  in.device_move(10, 20, 30, 40);
  in.proxy_press("SPACE", 320, 480);
  EXPECT_DOUBLE_EQ(in.y, 480);
  in.proxy_release("SPACE");  // a key tapped within one frame: held for one, like a click
  in.end_frame();
  EXPECT_TRUE(in.released);
  EXPECT_FALSE(in.held);
  in.end_frame();
  in.proxy_press("SPACE", 320, 480);
  in.end_frame();
  in.end_frame();
  in.device_move(11, 21, 31, 41);  // the mouse moves meanwhile
  EXPECT_DOUBLE_EQ(in.x, 320);
  in.device_release();  // not the mouse's press to end
  EXPECT_TRUE(in.held);
  in.proxy_release("SPACE");
  EXPECT_TRUE(in.released);
  EXPECT_DOUBLE_EQ(in.y, 480);  // released where it was pressed
  in.end_frame();
  EXPECT_DOUBLE_EQ(in.x, 11);  // then the pointer is the mouse's again
  EXPECT_DOUBLE_EQ(in.raw_y, 41);
  EXPECT_TRUE(in.held_by.empty());
  // The mouse button takes over a key's press.
  in.proxy_press("SPACE", 320, 480);
  in.end_frame();
  in.device_press();
  EXPECT_TRUE(in.held_by.empty());
  EXPECT_DOUBLE_EQ(in.x, 11);
}

// After the intro, the jumper standing; scripted input from the current frame.
struct PointerFlow : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;
  void SetUp() override { t.run(245); }
  void script(const std::string& lines) {
    t.script = InputScript();
    std::string text;
    std::size_t start = 0;
    // Frame numbers in the lines count from now.
    while (start < lines.size()) {
      const std::size_t end = lines.find('\n', start);
      const std::string line = lines.substr(start, end - start);
      const std::size_t sp = line.find(' ');
      text += std::to_string(t.frame + std::stol(line.substr(0, sp))) + line.substr(sp) + "\n";
      start = end == std::string::npos ? lines.size() : end + 1;
    }
    ASSERT_EQ(t.script.parse(text), "");
  }
  oPlayer& p() { return *g.engine.first<oPlayer>(); }
  oButton* button(int id) { return t.with_id<oButton>(id); }
  // A tripped round with its buttons grown in.
  void lose() {
    // On the ground of a fresh round: after a replay the jumper lands from its hop first.
    ASSERT_TRUE(t.run_until(
        [&] {
          oPlayer* p = g.engine.first<oPlayer>();
          return p && p->grounded == 1 && p->hold == 1 && !g.engine.exists<oLose>() &&
                 g.s.redo == 0;
        },
        200));
    script("0 down 320 700\n1 up");
    ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
    ASSERT_TRUE(t.run_until([&] { return button(0) && button(0)->ts > 0.95; }, 120));
  }
  // A round under way, the pause control in, no rope to end it.
  void run_round() {
    script("0 key SPACE");
    t.run(2);
    ASSERT_EQ(g.s.start, 1);
    g.engine.destroy_all<oRope>();
    t.run(70);
  }
};

TEST_F(PointerFlow, AClickWithinOneFrameStillJumps) {
  script("0 down 320 700\n0 up");
  t.run(1);
  EXPECT_EQ(g.s.start, 1);
  EXPECT_LT(p().vspeed, 0);
  t.run(1);
  EXPECT_FALSE(g.input.held);
}

TEST_F(PointerFlow, AClickWithinOneFrameStillPressesAButton) {
  lose();
  const int dirr = g.s.dirr;
  script("0 down " + std::to_string(button(5)->x) + " " + std::to_string(button(5)->y) + "\n0 up");
  t.run(2);
  EXPECT_EQ(g.s.dirr, -dirr);
}

TEST(KeyActionsTest, SpaceAndUpJumpAndAHeldKeyJumpsHigher) {
  struct Case {
    std::string lines;
    double peak = 0;
  };
  Case cases[] = {{"245 key SPACE\n"}, {"245 keydown UP\n257 keyup UP\n"}};
  for (Case& c : cases) {
    test::TestGame t;
    ASSERT_EQ(t.script.parse(c.lines), "");
    t.run(245);
    const double ground = t.g->engine.first<oPlayer>()->ground_y;
    for (int i = 0; i < 60; ++i) {
      t.run(1);
      c.peak = std::max(c.peak, ground - t.g->engine.first<oPlayer>()->y);
    }
    EXPECT_EQ(t.g->s.start, 1) << c.lines;
  }
  EXPECT_GT(cases[0].peak, 0);
  EXPECT_GT(cases[1].peak, cases[0].peak + 20);
}

TEST_F(PointerFlow, EscapeAndStartPauseAndResumeARunningRound) {
  script("0 key ESCAPE");
  t.run(2);
  EXPECT_EQ(g.s.pause, 0);  // no round yet: Escape does nothing
  run_round();
  for (const char* key : {"ESCAPE", "PAD_START"}) {
    script(std::string("0 key ") + key);
    t.run(2);
    EXPECT_EQ(g.s.pause, 1) << key;
    script(std::string("0 key ") + key);
    t.run(2);
    EXPECT_EQ(g.s.pause, 0) << key;
  }
}

// The window or page out of sight pauses a running round at once, as the pause
// control does, mid-jump too; it stays paused until a press, and leaves the
// main screen alone.
TEST_F(PointerFlow, HidingPausesARunningRoundUntilAPress) {
  script("0 hide");
  t.run(2);
  EXPECT_EQ(g.s.pause, 0);
  run_round();
  script("0 keydown SPACE");  // held, so the jump goes on rising
  t.run(4);
  ASSERT_LT(p().vspeed, 0);  // on the way up
  const double y = p().y;
  script("0 hide");
  t.run(1);
  EXPECT_EQ(g.s.pause, 1);
  EXPECT_EQ(p().y, y);  // nothing moved in the frame it was hidden
  t.run(120);
  EXPECT_EQ(g.s.pause, 1);
  script("0 down 320 700\n1 up");
  t.run(3);
  EXPECT_EQ(g.s.pause, 0);
  t.run(1);
  EXPECT_LT(p().y, y);  // still going up
}

TEST_F(PointerFlow, HidingLeavesTheRoundEndScreenAlone) {
  lose();
  script("0 hide");
  t.run(2);
  EXPECT_EQ(g.s.pause, 0);
}

TEST_F(PointerFlow, ReturnAndPadAReplayOnTheRoundEndScreen) {
  for (const char* key : {"RETURN", "PAD_A"}) {
    lose();
    script(std::string("0 key ") + key);
    t.run(3);
    EXPECT_EQ(g.s.redo, 1) << key;
    ASSERT_TRUE(t.run_until([&] { return !g.engine.exists<oLose>() && g.s.redo == 0; }, 200));
  }
  // Elsewhere the pad's A jumps, once the replay's hop has landed.
  t.run(2);
  ASSERT_TRUE(t.run_until(
      [&] {
        const oPlayer* p = g.engine.first<oPlayer>();
        return p->grounded == 1 && p->hold == 1;
      },
      60));
  script("0 key PAD_A");
  t.run(3);
  EXPECT_EQ(g.s.start, 1);
}

TEST_F(PointerFlow, EscapeClosesTheShopEvenScrolledAndSpaceTapsNoRow) {
  lose();
  script("0 down 100 100");
  t.run(1);
  ASSERT_TRUE(g.engine.exists<oShop>());
  ASSERT_TRUE(t.run_until([&] { return g.s.shop_ready == 1; }, 60));
  script("0 up");
  t.run(2);
  g.screen.view.y = 1275;  // scrolled far down
  const long coins = g.s.coins;
  const int character = g.s.active_player;
  script("0 key SPACE");
  t.run(3);
  EXPECT_TRUE(g.engine.exists<oShop>());
  EXPECT_EQ(g.s.active_player, character);
  EXPECT_EQ(g.s.coins, coins);
  script("0 key ESCAPE");
  t.run(4);  // pressed two frames, let go over "OK", closed in the next draw
  EXPECT_FALSE(g.engine.exists<oShop>());
  EXPECT_DOUBLE_EQ(g.screen.view.y, 0);
}

}  // namespace
}  // namespace zl
