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

// The same triangles as shared vertices and three indices a triangle, when no
// triangle is cut or shifted (u within one copy, or no repeat): each vertex is
// then given once, not once per triangle it is in. Otherwise vertices holds
// the triangle list and indices is empty. Both buffers are reused.
void strip_geometry(const std::vector<StripVertex>& strip, bool repeat,
                    std::vector<StripVertex>& vertices, std::vector<int>& indices);

}  // namespace zl
