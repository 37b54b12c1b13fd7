/*
 * Rounds the corners of a path and finds positions along it. rebuild() turns the points into short
 * straight pieces in line_, with the distance from the start to each in lengths_, and at()
 * searches those, so both lists have to be rebuilt together whenever a point changes.
 */
#include "platform/path.h"

#include <algorithm>
#include <cmath>

namespace zl {

void Path::set_point(int i, Point p) {
  points_.at(i) = p;
  rebuild();
}

void Path::rebuild() {
  line_.clear();
  lengths_.clear();
  const int n = count();
  if (n == 0) return;
  auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  line_.push_back(points_[0]);
  // Pieces per bend: two to the power of the precision setting.
  const int pieces = 1 << std::clamp(precision_, 1, 8);
  // Each inner point pulls a quadratic curve between the midpoints on either side: (0,0), (10,0),
  // (10,10) gives a curve from (5,0) to (10,5), passing (8.75,1.25) halfway.
  for (int i = 1; i + 1 < n; ++i) {
    const Point a = mid(points_[i - 1], points_[i]), c = points_[i],
                b = mid(points_[i], points_[i + 1]);
    line_.push_back(a);
    for (int k = 1; k <= pieces; ++k) {
      const double t = static_cast<double>(k) / pieces, u = 1 - t;
      line_.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x,
                       u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
  }
  if (n > 1) line_.push_back(points_[n - 1]);
  lengths_.push_back(0);
  for (std::size_t i = 1; i < line_.size(); ++i)
    lengths_.push_back(lengths_.back() +
                       std::hypot(line_[i].x - line_[i - 1].x, line_[i].y - line_[i - 1].y));
}

Point Path::at(double t) const {
  if (line_.empty()) return {};
  const double target = std::clamp(t, 0.0, 1.0) * length();
  // t is a share of the length, not of the points: with lengths 0, 5, 10 and t = 0.75 the target
  // is 7.5, halfway between line_[1] and line_[2].
  auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
  if (it == lengths_.begin()) return line_.front();
  if (it == lengths_.end()) return line_.back();
  const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
  const double span = lengths_[i] - lengths_[i - 1];
  const double f = span > 0 ? (target - lengths_[i - 1]) / span : 0;
  return {line_[i - 1].x + (line_[i].x - line_[i - 1].x) * f,
          line_[i - 1].y + (line_[i].y - line_[i - 1].y) * f};
}

}  // namespace zl
