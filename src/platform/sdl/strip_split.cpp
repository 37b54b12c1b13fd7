/*
 * Cuts textured triangles at whole-number u and shifts the pieces back into one copy of the
 * texture. strip_geometry first checks whether the strip needs any of that; if not, it emits
 * shared vertices with indices, otherwise it falls back on strip_triangles. There each triangle is
 * clipped to one copy after another, and each piece is split into a fan.
 */
#include "platform/sdl/strip_split.h"

#include <algorithm>
#include <cmath>

namespace zl {

namespace {

// Guards against a runaway u turning one triangle into millions of pieces.
constexpr double kMaxRepeats = 4096;

// The difference is taken as int, so b may be below a; 0 to 255 at t = 0.5 gives 127.5, rounded to
// 128.
std::uint8_t mix8(std::uint8_t a, std::uint8_t b, double t) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(a + (b - a) * t), 0L, 255L));
}

StripVertex lerp(const StripVertex& a, const StripVertex& b, double t) {
  StripVertex r;
  r.x = a.x + (b.x - a.x) * t;
  r.y = a.y + (b.y - a.y) * t;
  r.u = a.u + (b.u - a.u) * t;
  r.v = a.v + (b.v - a.v) * t;
  r.colour = {mix8(a.colour.r, b.colour.r, t), mix8(a.colour.g, b.colour.g, t),
              mix8(a.colour.b, b.colour.b, t)};
  r.alpha = a.alpha + (b.alpha - a.alpha) * t;
  return r;
}

// One Sutherland-Hodgman pass: keeps the side of u = bound given by sign
// (+1 keeps u >= bound, -1 keeps u <= bound).
std::vector<StripVertex> clip_u(const std::vector<StripVertex>& poly, double bound, int sign) {
  std::vector<StripVertex> out;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const StripVertex& a = poly[i];
    // The last vertex pairs with the first, which closes the polygon.
    const StripVertex& b = poly[(i + 1) % n];
    // Signed distances from the bound, zero or more on the kept side.
    const double da = (a.u - bound) * sign, db = (b.u - bound) * sign;
    if (da >= 0) out.push_back(a);
    // The edge crosses the bound, so da - db cannot be zero. With bound 1 and sign -1, u from 0.5
    // to 1.5 gives 0.5 / (0.5 + 0.5), a new vertex at u = 1.
    if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
  }
  return out;
}

StripVertex clamped(StripVertex p) {
  p.u = std::clamp(p.u, 0.0, 1.0);
  p.v = std::clamp(p.v, 0.0, 1.0);
  return p;
}

}  // namespace

std::vector<StripVertex> strip_triangles(const std::vector<StripVertex>& strip, bool repeat) {
  std::vector<StripVertex> out;
  strip_triangles(strip, repeat, out);
  return out;
}

void strip_triangles(const std::vector<StripVertex>& strip, bool repeat,
                     std::vector<StripVertex>& out) {
  // out must not be the strip itself, which this would empty before it is read.
  out.clear();
  if (strip.size() >= 3) out.reserve(3 * (strip.size() - 2));
  for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
    const StripVertex* tri[3] = {&strip[i], &strip[i + 1], &strip[i + 2]};
    const double umin = std::min({tri[0]->u, tri[1]->u, tri[2]->u});
    const double umax = std::max({tri[0]->u, tri[1]->u, tri[2]->u});
    const double k0 = std::floor(umin);
    // Last copy touched. Ending exactly on a whole number does not open another: u from 0.5 to 2
    // gives k0 = 0, k1 = 1. The max covers a triangle whose u is 2 throughout, where ceil - 1
    // would fall below k0.
    const double k1 = std::max(k0, std::ceil(umax) - 1);
    if (!repeat || (k0 == 0 && k1 == 0) || k1 - k0 > kMaxRepeats) {
      for (const StripVertex* p : tri) {
        StripVertex q = *p;
        if (repeat) q.u -= k0;
        out.push_back(clamped(q));
      }
      continue;
    }
    const std::vector<StripVertex> whole = {*tri[0], *tri[1], *tri[2]};
    for (double k = k0; k <= k1; ++k) {
      // Cut to the copy between k and k + 1; fewer than three vertices left means there is nothing
      // to draw in it.
      std::vector<StripVertex> piece = clip_u(clip_u(whole, k, +1), k + 1, -1);
      if (piece.size() < 3) continue;
      for (StripVertex& p : piece) p.u -= k;
      // A clipped triangle stays convex, so a fan from its first vertex covers it: four vertices
      // give 0 1 2 and 0 2 3.
      for (std::size_t j = 1; j + 1 < piece.size(); ++j) {
        out.push_back(clamped(piece[0]));
        out.push_back(clamped(piece[j]));
        out.push_back(clamped(piece[j + 1]));
      }
    }
  }
}

void strip_geometry(const std::vector<StripVertex>& strip, bool repeat,
                    std::vector<StripVertex>& vertices, std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  if (strip.size() < 3) return;
  // What strip_triangles does to each triangle: nothing but clamping when it
  // is neither shifted (k0) nor cut (k1).
  bool shared = true;
  for (std::size_t i = 0; repeat && shared && i + 2 < strip.size(); ++i) {
    const double umin = std::min({strip[i].u, strip[i + 1].u, strip[i + 2].u});
    const double umax = std::max({strip[i].u, strip[i + 1].u, strip[i + 2].u});
    const double k0 = std::floor(umin);
    const double k1 = std::max(k0, std::ceil(umax) - 1);
    // Must agree with the test in strip_triangles, or the two paths would draw different pictures.
    // A triangle over the repeat limit is only clamped when k0 is 0, so it can still share
    // vertices.
    shared = k0 == 0 && (k1 == 0 || k1 - k0 > kMaxRepeats);
  }
  if (!shared) {
    strip_triangles(strip, repeat, vertices);
    return;
  }
  vertices.reserve(strip.size());
  for (const StripVertex& p : strip) vertices.push_back(clamped(p));
  indices.reserve(3 * (strip.size() - 2));
  // Four vertices give 0 1 2, then 1 2 3.
  for (std::size_t i = 0; i + 2 < strip.size(); ++i)
    for (std::size_t k = 0; k < 3; ++k) indices.push_back(static_cast<int>(i + k));
}

}  // namespace zl
