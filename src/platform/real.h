#pragma once
// Reals compare with a small tolerance so that easings come to rest.
#include <cmath>

namespace zl {

inline constexpr double kEpsilon = 0.00001;

inline bool req(double a, double b) {
  return std::fabs(a - b) < kEpsilon;
}
inline bool rne(double a, double b) {
  return !req(a, b);
}
inline bool rlt(double a, double b) {
  return a < b && !req(a, b);
}
inline bool rgt(double a, double b) {
  return a > b && !req(a, b);
}
inline bool rle(double a, double b) {
  return !rgt(a, b);
}
inline bool rge(double a, double b) {
  return !rlt(a, b);
}

inline constexpr double kPi = 3.14159265358979323846;
inline double dcos(double deg) {
  return std::cos(deg * kPi / 180.0);
}
inline double dsin(double deg) {
  return std::sin(deg * kPi / 180.0);
}
// Offset of a length in a direction (degrees counter-clockwise, y down).
inline double lengthdir_x(double len, double dir) {
  return len * dcos(dir);
}
inline double lengthdir_y(double len, double dir) {
  return -len * dsin(dir);
}
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);

}  // namespace zl
