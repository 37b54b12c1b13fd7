#pragma once
#include <cstdint>

namespace zl {

struct Colour {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kPureWhite{255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kShadowGrey{64, 64, 64};
inline constexpr Colour kLightGrey{192, 192, 192};

// Channel-wise blend from a toward b by t in [0, 1].
Colour merge_colour(Colour a, Colour b, double t);
// Hue, saturation and value on 0..255 scales.
Colour make_colour_hsv(double h, double s, double v);

}  // namespace zl
