// Frames that repeat the last one are not drawn again, and the still screens
// really are still.
#include "platform/deferred_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "round/player.h"
#include "test_game.h"

namespace zl {
namespace {

double ten_a_char(Font, const std::string& s) {
  return 10.0 * static_cast<double>(s.size());
}

void draw_scene(Draw& d, double x, const std::string& label) {
  d.begin_frame();
  d.sprite(Spr::sCircle, 0, x, 100);
  d.set_colour(kBlack);
  d.text_shadowed(10, 20, label, kShadowGrey, {{1, 1}, {-1, -1}});
  d.end_frame();
}

TEST(DeferredDraw, DrawsOnlyFramesThatDifferFromTheLastOne) {
  RecordingDraw target(ten_a_char);
  DeferredDraw d(target);
  struct Step {
    double x;
    const char* label;
    bool drawn;
  };
  const Step steps[] = {{5, "A", true}, {5, "A", false}, {5, "A", false},
                        {6, "A", true}, {6, "B", true},  {6, "B", false}};
  long drawn = 0;
  for (const Step& s : steps) {
    d.presented();
    draw_scene(d, s.x, s.label);
    EXPECT_EQ(d.pending(), s.drawn) << s.x << s.label;
    drawn += s.drawn;
    EXPECT_EQ(target.calls(), d.calls()) << "the target holds the frame, shadow block and all";
  }
  EXPECT_EQ(d.drawn(), drawn);
  EXPECT_EQ(d.repeated(), 3);

  // Lost pixels: the same frame is drawn onto the target again.
  target.begin_frame();
  d.redraw();
  EXPECT_TRUE(d.pending());
  EXPECT_EQ(target.calls(), d.calls());
}

// Calls are compared as drawn, here on whole pixels, up to the first that
// differs; those before it stay as the last frame drew them.
TEST(DeferredDraw, ComparesCallByCallAsDrawn) {
  RecordingDraw target(ten_a_char);
  DeferredDraw d(target, [](DrawCall& c) { c.x = std::floor(c.x); });
  struct Step {
    std::vector<double> xs;
    bool drawn;
  };
  const Step steps[] = {
      {{5.0, 7.0}, true},  {{5.4, 7.0}, false}, {{5.6, 8.0}, true},
      {{5.9, 8.5}, false}, {{6.1, 8.5}, true},  {{6.1, 8.5}, false},
      {{6.1}, true},       {{6.1, 8.5}, true},  {{6.2, 8.9}, false},
  };
  for (const Step& s : steps) {
    d.presented();
    d.begin_frame();
    for (double x : s.xs) static_cast<Draw&>(d).sprite(Spr::sCircle, 0, x, 100);
    d.end_frame();
    EXPECT_EQ(d.pending(), s.drawn) << s.xs.size() << " calls from x " << s.xs[0];
    if (s.drawn) {
      EXPECT_EQ(target.calls(), d.calls());
    }
  }
}

// Only calls recorded otherwise than in the last frame are rewritten as
// drawn, up to the first that differs as drawn, and the last frame's calls
// once while it is the last: a moving frame costs a rewrite or two however
// many calls follow, a repeated one none.
TEST(DeferredDraw, RewritesNothingAfterTheFirstDifference) {
  RecordingDraw target(ten_a_char);
  int rewrites = 0;
  DeferredDraw d(target, [&](DrawCall& c) {
    ++rewrites;
    c.x = std::floor(c.x);
  });
  const auto frame = [&](double x) {
    d.begin_frame();
    for (int i = 0; i < 50; ++i) static_cast<Draw&>(d).sprite(Spr::sCircle, 0, x + i, 100);
    d.end_frame();
  };
  frame(5);
  EXPECT_EQ(rewrites, 0) << "nothing to compare the first frame with";
  d.presented();
  for (const auto& [x, drawn, rewritten] :
       {std::tuple{5.0, false, 0}, std::tuple{5.5, false, 100}, std::tuple{5.7, false, 50},
        std::tuple{7.0, true, 1}, std::tuple{8.0, true, 2}}) {
    rewrites = 0;
    frame(x);
    EXPECT_EQ(d.pending(), drawn) << x;
    EXPECT_EQ(rewrites, rewritten) << x;
    d.presented();
  }
  EXPECT_EQ(target.calls(), d.calls());
}

// A frame whose target has not loaded what it needs is held: not drawn, and
// the frame after it is drawn as new even where it repeats it.
TEST(DeferredDraw, HoldsAFrameUntilTheTargetIsReady) {
  RecordingDraw target(ten_a_char);
  bool ready = true;
  DeferredDraw d(target, {}, [&](const std::vector<DrawCall>&) { return ready; });
  struct Step {
    double x;
    bool ready, drawn;
    int held;
  };
  const Step steps[] = {{5, false, false, 1}, {5, false, false, 2}, {5, true, true, 0},
                        {5, true, false, 0},  {6, false, false, 1}, {5, true, true, 0}};
  for (const Step& s : steps) {
    ready = s.ready;
    d.presented();
    draw_scene(d, s.x, "A");
    EXPECT_EQ(d.pending(), s.drawn) << s.x;
    EXPECT_EQ(d.held_in_row(), s.held) << s.x;
    EXPECT_FALSE(d.last_repeated() && d.held()) << "a held frame is no repeat";
  }
  EXPECT_EQ(d.drawn(), 2);
  EXPECT_EQ(target.calls(), d.calls());
}

TEST(DeferredDraw, MeasuresTextWithTheTargetsFont) {
  RecordingDraw target([](Font f, const std::string& s) {
    return (f == Font::fntCoins ? 20.0 : 10.0) * static_cast<double>(s.size());
  });
  DeferredDraw d(target);
  d.set_font(Font::fntCoins);
  EXPECT_DOUBLE_EQ(d.text_width("ab#abcd"), 80);
}

// A round paused with the rope in it: after the veil has come in, every frame
// draws exactly what the one before drew.
TEST(StillScreens, APausedRoundDrawsTheSameFrameOverAndOver) {
  test::TestGame t;
  t.run(245);
  ASSERT_TRUE(t.pause_a_running_round());
  t.run(59);
  for (int i = 0; i < 120; ++i) {
    const std::vector<DrawCall> before = t.draw.calls();
    t.run(1);
    ASSERT_EQ(t.draw.calls(), before) << "frame " << i << " of the pause";
  }
}

}  // namespace
}  // namespace zl
