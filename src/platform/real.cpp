/*
 * Measures the direction and distance between two points.
 */
#include "platform/real.h"

namespace zl {

double point_direction(double x1, double y1, double x2, double y2) {
  if (x1 == x2 && y1 == y2) return 0;
  // Negated because y points down: (0,0) to (0,1) gives -90, then 270.
  double d = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi;
  return d < 0 ? d + 360.0 : d;
}

double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

}  // namespace zl
