#pragma once
// A smooth open curve through control points, evaluated by fraction of its
// length: straight from an end to the midpoint of its first leg, a quadratic
// Bezier round each inner point between the midpoints of its legs.
#include <vector>

namespace zl {

struct Point {
  double x = 0, y = 0;
};

class Path {
 public:
  Path() = default;
  Path(std::vector<Point> points, int precision)
      : points_(std::move(points)), precision_(precision) {
    rebuild();
  }
  void set_point(int i, Point p);
  const std::vector<Point>& points() const { return points_; }
  int count() const { return static_cast<int>(points_.size()); }
  double length() const { return lengths_.empty() ? 0 : lengths_.back(); }
  // t = 0 is the first point, 1 the last; outside that it is clamped.
  Point at(double t) const;

 private:
  void rebuild();
  std::vector<Point> points_;
  int precision_ = 4;
  std::vector<Point> line_;      // the curve as fine straight pieces
  std::vector<double> lengths_;  // length from the start to each piece's end
};

}  // namespace zl
