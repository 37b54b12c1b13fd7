#pragma once
// Kinetic scrolling: drag the view over content taller (or wider) than it,
// glide on after release, ease back when pulled past an end. The state lives in
// the object that scrolls; it moves the view, not the content.
#include <array>

#include "platform/object.h"
#include "platform/rect.h"

namespace zl {

struct InputState;

struct ScrollAxis {
  double previous_position = 0;  // pointer position (view units) at the last report
  double get_position = 0;       // the anchor
  int movement_direction = 0;    // 0 still, 1 towards larger, 2 towards smaller
  int previous_direction = 0;
  int direction_changed = 0;
  double momentum = 0;
  int bounce = 0;    // 0 none, 1 back to the far bound, 2 back to the near bound
  double carry = 0;  // the part of the drag not yet moved, under a pixel
  int quiet = 0;     // held frames since the pointer last reported
};

struct KineticScroll {
  enum Axes { kHorizontal = 0, kVertical = 1, kBoth = 2 };
  // Entry 0 is the vertical axis, entry 1 the horizontal one.
  std::array<ScrollAxis, 2> axis;

  void enable_scrolling();
  // Once per frame from the owner's update; the content rectangle must be at
  // least as large as the view on the scrolled axes.
  void scroll(Game& g, double left, double top, double right, double bottom, double intensity,
              int axes);
  // The same on a given input and view, which it moves.
  void scroll(const InputState& in, Rect& view, double left, double top, double right,
              double bottom, double intensity, int axes);

  Json dump() const;
};

}  // namespace zl
