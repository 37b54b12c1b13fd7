/*
 * Blends colours and converts hue, saturation and value to RGB, rounding each channel to a byte.
 */
#include "platform/colour.h"

#include <algorithm>
#include <cmath>

namespace zl {

namespace {
std::uint8_t channel(double v) {
  // Clamped before the cast, which would turn 256 into 0.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

Colour merge_colour(Colour a, Colour b, double t) {
  return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
          channel(a.b + (b.b - a.b) * t)};
}

Colour make_colour_hsv(double h, double s, double v) {
  // Hue wraps at 255 and negatives count as 0. A hue of 85 gives 2.0, so sector 2 with f = 0:
  // green at full saturation and value.
  const double hh = std::fmod(std::max(h, 0.0), 255.0) / 255.0 * 6.0;
  const double ss = s / 255.0, vv = v / 255.0;
  const int sector = static_cast<int>(hh) % 6;
  const double f = hh - std::floor(hh);
  const double p = vv * (1 - ss), q = vv * (1 - ss * f), t = vv * (1 - ss * (1 - f));
  double r = vv, g = t, b = p;
  switch (sector) {
    case 1:
      r = q, g = vv, b = p;
      break;
    case 2:
      r = p, g = vv, b = t;
      break;
    case 3:
      r = p, g = q, b = vv;
      break;
    case 4:
      r = t, g = p, b = vv;
      break;
    case 5:
      r = vv, g = p, b = q;
      break;
    default:
      break;
  }
  return {channel(r * 255), channel(g * 255), channel(b * 255)};
}

}  // namespace zl
