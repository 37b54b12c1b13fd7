#pragma once
// Turns a textured triangle strip into a triangle list whose u stays inside
// one repeat of the texture, since SDL has no wrap mode: triangles that cross
// whole-number u are cut there and each piece is shifted back into [0, 1].
#include <vector>

#include "platform/draw.h"

namespace zl {

// Without repeat the triangles are passed through with u and v clamped to [0, 1].
std::vector<StripVertex> strip_triangles(const std::vector<StripVertex>& strip, bool repeat);
// The same into out (cleared first), whose buffer is reused.
void strip_triangles(const std::vector<StripVertex>& strip, bool repeat,
                     std::vector<StripVertex>& out);

}  // namespace zl
