/*
 * A plain rectangle value, all zero by default, compared exactly, without tolerance.
 */
#pragma once

namespace zl {

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace zl
