// Repeated strips are cut at whole-number u, so each piece maps into one copy
// of the frame, and together the pieces cover exactly the strip.
#include "platform/sdl/strip_split.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zl {
namespace {

double area(const std::vector<StripVertex>& tris) {
  double a = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    a += std::fabs((tris[i + 1].x - tris[i].x) * (tris[i + 2].y - tris[i].y) -
                   (tris[i + 2].x - tris[i].x) * (tris[i + 1].y - tris[i].y)) /
         2;
  return a;
}

// A straight strip 300 px long and 8 px wide whose u runs from 0 to `repeats`.
std::vector<StripVertex> band(double repeats) {
  std::vector<StripVertex> v;
  for (int i = 0; i <= 3; ++i) {
    const double s = i / 3.0;
    v.push_back({300 * s, 8, s * repeats, 1, kPureWhite, 1});
    v.push_back({300 * s, 0, s * repeats, 0, kPureWhite, 1});
  }
  return v;
}

TEST(StripSplitTest, CutsRepeatsAndKeepsTheArea) {
  for (double repeats : {1.0, 2.5, 7.0}) {
    const auto tris = strip_triangles(band(repeats), true);
    ASSERT_EQ(tris.size() % 3, 0u);
    EXPECT_NEAR(area(tris), 300 * 8, 1e-6) << repeats;
    for (std::size_t i = 0; i < tris.size(); i += 3) {
      // Every piece lies inside one copy of the frame.
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(tris[i + k].u, -1e-9);
        EXPECT_LE(tris[i + k].u, 1 + 1e-9);
      }
    }
  }
  const auto plain = strip_triangles(band(1), false);
  EXPECT_EQ(plain.size(), 3u * 6);  // 8 vertices make 6 triangles
}

// Shared vertices and indices make the very triangles of the list, and a
// strip whose triangles are cut comes as the list itself.
TEST(StripSplitTest, IndexedGeometryIsTheTriangleList) {
  struct Case {
    double repeats;
    bool repeat, indexed;
  };
  for (const Case c : {Case{1, false, true}, Case{1, true, true}, Case{2.5, false, true},
                       Case{2.5, true, false}}) {
    const std::vector<StripVertex> strip = band(c.repeats);
    std::vector<StripVertex> vertices;
    std::vector<int> indices;
    strip_geometry(strip, c.repeat, vertices, indices);
    std::vector<StripVertex> tris;
    if (indices.empty())
      tris = vertices;
    else
      for (int i : indices) tris.push_back(vertices.at(static_cast<std::size_t>(i)));
    EXPECT_EQ(!indices.empty(), c.indexed) << c.repeats << c.repeat;
    if (c.indexed) {
      EXPECT_EQ(vertices.size(), strip.size());
    }
    EXPECT_EQ(tris, strip_triangles(strip, c.repeat)) << c.repeats << c.repeat;
  }
}

}  // namespace
}  // namespace zl
