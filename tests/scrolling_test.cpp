// Kinetic scrolling: drag, glide, ease back, on a bare input and view.
#include "screens/scrolling.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"

namespace zl {
namespace {

// A tall content (6300) under a 640 x 960 view, scrolled once per step.
struct ScrollRig {
  KineticScroll k;
  InputState in;
  Rect view{0, 1000, 640, 960};
  double right = 640, bottom = 6300, intensity = 2;
  int axes = KineticScroll::kVertical;

  ScrollRig() { k.enable_scrolling(); }
  void step() {
    k.scroll(in, view, 0, 0, right, bottom, intensity, axes);
    in.end_frame();
  }
  void press(double y, double x = 0) {
    in.device_move(x, y, x, y);
    in.device_press();
    step();
  }
  void hold(double y, double x = 0) {
    in.device_move(x, y, x, y);
    step();
  }
  void release() {
    in.device_release();
    step();
  }
  // How far the view top moves in each of n frames without a press.
  std::vector<double> glide(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      const double before = view.y;
      i == 0 ? release() : step();
      out.push_back(view.y - before);
    }
    return out;
  }
};

TEST(ScrollTest, PressFrameNeverMovesTheView) {
  ScrollRig r;
  r.press(500);
  EXPECT_DOUBLE_EQ(r.view.y, 1000);
  r.hold(480);
  r.hold(470);
  r.hold(430);
  r.release();
  for (int i = 0; i < 40; ++i) r.step();
  const double rest = r.view.y;
  // A new press far from where the last drag ended.
  r.press(100);
  EXPECT_DOUBLE_EQ(r.view.y, rest);
}

TEST(ScrollTest, PauseAndReversalReanchor) {
  ScrollRig r;
  r.press(500);
  // Each held position with the view's move in that frame.
  const std::vector<std::pair<double, double>> steps = {
      {490, 10},   // up: the view top grows
      {480, 10},   // the press set no direction: nothing to re-anchor after
      {470, 10},   //
      {470, 0},    // still
      {460, 0},    // re-anchors after the pause
      {450, 10},   //
      {455, 0},    // reversal, not yet past the anchor (460)
      {465, 0},    // re-anchors
      {475, -10},  // down: the view top shrinks
  };
  for (auto [y, move] : steps) {
    const double before = r.view.y;
    r.hold(y);
    EXPECT_DOUBLE_EQ(r.view.y - before, move) << "pointer at " << y;
  }
  // A reversal already beyond the old anchor moves in the frame it is seen.
  ScrollRig s;
  s.press(500);
  s.hold(490);
  s.hold(490);
  s.hold(480);  // re-anchors after the pause
  s.hold(460);  // anchor 480
  const double before = s.view.y;
  s.hold(490);
  EXPECT_DOUBLE_EQ(s.view.y - before, -30);
}

// A finger moving at an even speed, seen through a display of `ratio` device
// pixels per view pixel, reporting in some frames only (pattern: reports per
// frame, repeated). The content must move exactly as far as the finger.
TEST(ScrollTest, ADragMovesTheContentOneToOneWhateverTheRatioAndReportRate) {
  struct Case {
    double ratio, device_px_per_frame;
    std::vector<int> reports;
  };
  const std::vector<Case> cases = {
      {1, 12, {1}},          {3, 12, {1}},        {2.625, 7, {1}},
      {1, 10, {0, 1}},       {3, 9, {0, 0, 1}},   {1, 6, {2, 0, 1, 0, 0, 1, 3}},
      {2.625, 5, {1, 0, 2}}, {0.5, 4, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", " + std::to_string(c.device_px_per_frame) +
                 " px a frame");
    ScrollRig r;
    const double start = 1500;  // device pixels
    const auto at = [&](double device_y) { return device_y / c.ratio; };
    r.in.device_move(0, at(start), 0, start);
    r.in.device_press();
    r.step();
    double finger = start;
    for (int f = 0; f < 84; ++f) {  // the last frame of every pattern reports
      finger -= c.device_px_per_frame;
      // A frame's reports: the last one gives its place; none, no news.
      if (c.reports[f % c.reports.size()] > 0) r.in.device_move(0, at(finger), 0, finger);
      r.step();
    }
    const double moved = at(start) - at(finger);
    EXPECT_NEAR(r.view.y - 1000, moved, 1.0);
    // The glide takes the finger's speed per frame, not per report.
    EXPECT_NEAR(r.k.axis[0].momentum, at(c.device_px_per_frame) / 2, 1e-9);
  }
}

TEST(ScrollTest, APressNeverStartsAGlideAndARealPauseStillReanchors) {
  // A drag that ends at 500, then a click at 700 down and up in one frame.
  ScrollRig r;
  r.press(800);
  for (double y = 750; y >= 500; y -= 50) r.hold(y);
  r.hold(500);
  r.release();
  const double rest = r.view.y;
  ASSERT_DOUBLE_EQ(rest, 1300);
  r.in.device_move(0, 700, 0, 700);
  r.in.device_press();
  r.in.device_release();
  for (int i = 0; i < 20; ++i) r.step();
  EXPECT_DOUBLE_EQ(r.view.y, rest);

  // The pointer rests, reporting nothing, for a tenth of a second: a pause.
  ScrollRig p;
  p.press(500);
  p.hold(480);
  for (int i = 0; i < 6; ++i) p.step();
  const double before = p.view.y;
  p.hold(470);  // re-anchors
  EXPECT_DOUBLE_EQ(p.view.y, before);
  p.hold(460);
  EXPECT_DOUBLE_EQ(p.view.y, before + 10);
  // Let go after a pause: no glide.
  for (int i = 0; i < 6; ++i) p.step();
  EXPECT_EQ(p.glide(5), std::vector<double>(5, 0));
}

TEST(ScrollTest, GlideSlowsByOnePixelAFrame) {
  struct Case {
    double intensity;
    std::vector<double> holds;  // after the press at 500
    std::vector<double> glide;
  };
  const std::vector<Case> cases = {
      {2, {490, 480, 460}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}},
      {2, {490, 480, 473}, {3.5, 2.5, 1.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 0}},
      {2, {490, 480, 460, 460}, std::vector<double>(12, 0)},  // still before release
      {0, {490, 480, 460}, std::vector<double>(12, 0)},       // gliding off
  };
  for (const Case& c : cases) {
    ScrollRig r;
    r.intensity = c.intensity;
    r.press(500);
    for (double y : c.holds) r.hold(y);
    const std::vector<double> got = r.glide(12);
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.glide[i], 1e-9) << "intensity " << c.intensity << ", frame " << i;
  }
}

TEST(ScrollTest, OvershootEasesBackOnlyWhenPushedFurther) {
  // Far bound 2000 - 960 = 1040; the drag ends 12 px past it.
  const auto overshoot = [](ScrollRig& r) {
    r.bottom = 2000;
    r.view.y = 1008;
    r.press(500);
    r.hold(490);
    r.hold(480);
    r.hold(456);
    ASSERT_DOUBLE_EQ(r.view.y, 1052);
  };
  ScrollRig pull;
  overshoot(pull);
  pull.hold(440);
  EXPECT_NEAR(pull.view.y, 1052 - 2.4, 1e-9);
  pull.hold(430);
  EXPECT_NEAR(pull.view.y, 1052 - 2.4 - 1.92, 1e-9);
  for (int i = 0; i < 200; ++i) pull.hold(430);
  EXPECT_NEAR(pull.view.y, 1040, 1e-4);
  EXPECT_EQ(pull.k.axis[0].bounce, 0);

  ScrollRig still;
  overshoot(still);
  still.hold(456);
  still.release();
  for (int i = 0; i < 30; ++i) still.step();
  EXPECT_DOUBLE_EQ(still.view.y, 1052);
}

TEST(ScrollTest, GlidePastTheTopEasesBackAndKeepsItsMomentum) {
  ScrollRig r;
  r.view.y = 15;
  r.press(500);
  r.hold(510);  // 5
  r.hold(530);  // -15, past the top in the crossing step
  ASSERT_DOUBLE_EQ(r.view.y, -15);
  r.release();
  EXPECT_DOUBLE_EQ(r.view.y, -12);  // the glide is refused and the ease begins
  for (int i = 0; i < 200; ++i) r.step();
  EXPECT_NEAR(r.view.y, 0, 1e-4);
  EXPECT_DOUBLE_EQ(r.k.axis[0].momentum, 10);  // spent only by the next press
}

TEST(ScrollTest, OnlySelectedAxesMove) {
  struct Case {
    int axes;
    bool x_moves, y_moves;
  };
  for (const Case& c :
       {Case{KineticScroll::kVertical, false, true}, Case{KineticScroll::kHorizontal, true, false},
        Case{KineticScroll::kBoth, true, true}}) {
    ScrollRig r;
    r.axes = c.axes;
    r.right = 3000;
    r.view.x = 1000;
    r.press(500, 500);
    for (double p : {480.0, 460.0, 440.0}) r.hold(p, p);
    r.release();
    for (int i = 0; i < 20; ++i) r.step();
    EXPECT_EQ(r.view.x != 1000, c.x_moves) << "axes " << c.axes;
    EXPECT_EQ(r.view.y != 1000, c.y_moves) << "axes " << c.axes;
    EXPECT_DOUBLE_EQ(r.view.w, 640);
    EXPECT_DOUBLE_EQ(r.view.h, 960);
  }
}

}  // namespace
}  // namespace zl
