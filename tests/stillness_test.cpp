// When the world stands still: a paused round does, after its veil has come
// in; the ready screen, whose title bobs, never does, nor the shop at rest
// over a round-end screen that goes on behind it; input wakes it.
#include "app/stillness.h"

#include <gtest/gtest.h>

#include <string>

#include "progression/shop.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

// The longest quiet answer over n steps, asking after each as the loop does.
long most_quiet(test::TestGame& t, Stillness& still, int n) {
  long most = 0;
  for (int i = 0; i < n; ++i) {
    t.run(1);
    most = std::max(most, still.quiet_steps(*t.g, false));
  }
  return most;
}

TEST(Stillness, APausedRoundStandsStillUntilInputAndTheReadyScreenNever) {
  test::TestGame t;
  Game& g = *t.g;
  Stillness still;
  t.run(360);  // the ready screen, its title bobbing
  EXPECT_EQ(most_quiet(t, still, 120), 0);

  ASSERT_TRUE(t.pause_a_running_round());
  // The keys that paused came as input, as in the window's loop: the checks,
  // spaced out over the moving ready screen, start again close together.
  still.input();
  EXPECT_GT(most_quiet(t, still, 90), 1000) << "nothing but polls is due while paused";

  // What arrives is looked at afresh: no steps may wait until the world is seen still again.
  EXPECT_EQ(still.quiet_steps(g, true), 0);
  still.input();
  t.run(1);
  EXPECT_EQ(still.quiet_steps(g, false), 0);
}

// The sheet hides the round-end screen, but not from the rules: its ropes
// turn and sound, its jumper hops. No step of it may run late.
TEST(Stillness, TheShopAtRestOverTheRoundEndScreenNeverStandsStill) {
  test::TestGame t;
  Game& g = *t.g;
  t.run(260);
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 700\n" +
                           std::to_string(t.frame + 1) + " up\n"),
            "");
  ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
  ASSERT_TRUE(t.run_until([&] { return g.engine.first<oLose>()->ooo == 1; }, 60));
  // Held, the corner opens the shop; let go once it has slid in.
  g.input.device_move(100, 100, 100, 100);
  g.input.device_press();
  ASSERT_TRUE(t.run_until([&] { return g.s.shop_ready == 1; }, 120));
  g.input.device_release();
  t.run(120);
  ASSERT_TRUE(g.engine.exists<oShop>());
  Stillness still;
  still.input();
  EXPECT_EQ(most_quiet(t, still, 600), 0);
}

}  // namespace
}  // namespace zl
