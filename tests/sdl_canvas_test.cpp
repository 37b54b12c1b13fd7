// The window canvas at fractional scales: edges land on whole pixels, and text
// lays out the same whatever the window's size.
#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/deferred_draw.h"
#include "test_game.h"

namespace zl {
namespace {

constexpr Colour kMagenta{255, 0, 255};

// A frame drawn by f on a canvas of view w x h at the given scale, as pixels.
struct Shot {
  int w = 0, h = 0;
  std::vector<Uint32> px;
  Colour at(int x, int y) const {
    const Uint32 p = px[static_cast<std::size_t>(y) * w + x];
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
  }
};

template <class F>
Shot draw_at(int w, int h, double scale, F&& f) {
  auto c = SdlCanvas::offscreen(test::assets(), w, h, scale);
  EXPECT_TRUE(c);
  Shot shot;
  if (!c) return shot;
  c->begin_frame();
  f(*c);
  c->end_frame();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zl_canvas_" + std::to_string(getpid()) + ".png"))
          .string();
  EXPECT_TRUE(c->save_png(path));
  SDL_Surface* raw = IMG_Load(path.c_str());
  std::filesystem::remove(path);
  if (!raw) return shot;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  shot.w = s->w;
  shot.h = s->h;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    shot.px.insert(shot.px.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return shot;
}

// The iOS view in a 575 x 1024 window, and a desktop view in a 1000 x 500 one.
const double kScales[] = {575.0 / 750.0, 500.0 / 960.0, 1.0};

TEST(SdlCanvasTest, NeighbouringTilesLeaveNoSeam) {
  const SpriteInfo& ground = test::assets().sprite(Spr::sGroundBottom);
  ASSERT_GT(ground.w, 0);
  for (double scale : kScales) {
    const Shot s = draw_at(750, 1334, scale, [&](SdlCanvas& c) {
      c.rect(0, 0, 750, 1334, kMagenta, 1);
      for (double x = 0; x < 750; x += ground.w)
        c.sprite(Spr::sGroundBottom, 0, x, 800, 1, 1, 0, kPureWhite, 1);
      // Rectangles that meet at a fractional view position.
      c.rect(0, 1200, 100.3, 1250, kPureWhite, 1);
      c.rect(100.3, 1200, 333.7, 1250, kPureWhite, 1);
      c.rect(333.7, 1200, 750, 1250, kPureWhite, 1);
    });
    ASSERT_EQ(s.w, std::lround(750 * scale));
    const int ground_row = static_cast<int>((800 + ground.h / 2 - ground.yorig) * scale);
    const int rect_row = static_cast<int>(1225 * scale);
    for (int x = 0; x < s.w; ++x) {
      EXPECT_NE(s.at(x, ground_row), kMagenta) << "ground seam at x " << x << ", scale " << scale;
      EXPECT_EQ(s.at(x, rect_row), kPureWhite) << "rect seam at x " << x << ", scale " << scale;
    }
  }
}

TEST(SdlCanvasTest, AViewSizedRectCoversTheLastRowAndColumn) {
  for (double scale : kScales) {
    const Shot s = draw_at(750, 1334, scale, [](SdlCanvas& c) {
      // As a banner does: over the view from a fractional top.
      c.rect(0, 1334 / 3.0, 750, 1334, kMagenta, 1);
    });
    for (int x = 0; x < s.w; ++x) EXPECT_EQ(s.at(x, s.h - 1), kMagenta) << x << " at " << scale;
    for (int y = s.h / 2; y < s.h; ++y)
      EXPECT_EQ(s.at(s.w - 1, y), kMagenta) << y << " at " << scale;
  }
}

TEST(SdlCanvasTest, LineBreaksAndWidthsDoNotDependOnTheWindow) {
  const std::string texts[] = {
      "JUMP over the ROPE to earn POINTS and sometimes COINS, which can be spent in the SHOP",
      "Challenge 12 of 50##Jump over the rope 25 times in a row without missing a single one",
  };
  auto one = SdlCanvas::offscreen(test::assets(), 640, 960, 1.0);
  ASSERT_TRUE(one);
  for (double scale : kScales) {
    auto other = SdlCanvas::offscreen(test::assets(), 640, 960, scale);
    ASSERT_TRUE(other);
    for (Font f : {Font::fntText, Font::fntCoins, Font::fntLose}) {
      one->set_font(f);
      other->set_font(f);
      for (const std::string& t : texts) {
        EXPECT_EQ(one->lines(t, 576), other->lines(t, 576)) << t << " at " << scale;
        EXPECT_DOUBLE_EQ(one->text_width(t), other->text_width(t)) << t << " at " << scale;
      }
      EXPECT_GT(one->lines(texts[0], 576).size(), 1u);
    }
  }
}

// An outlined block drawn from the cache looks like its copies drawn one by
// one: the same pixels covered, and colours within a few levels at the
// antialiased edges (where the copies blend onto each other in another order).
TEST(SdlCanvasTest, CachedOutlineMatchesTheCopiesDrawnOneByOne) {
  const std::vector<TextOffset> outline = {{-4, -4}, {-4, 0}, {-4, 4}, {0, -4}, {0, 0},
                                           {0, 4},   {4, -4}, {4, 0},  {4, 4}};
  const std::string text = "Challenge 3 of 50##Score at least 10 points in Classic Mode.";
  for (double scale : {1.0, 575.0 / 750.0}) {
    auto style = [](SdlCanvas& c) {
      c.set_font(Font::fntText);
      c.set_halign(HAlign::Center);
      c.set_valign(VAlign::Top);
      c.rect(0, 0, 640, 960, Colour{90, 160, 220}, 1);
      c.set_colour(Colour{250, 250, 240});
    };
    const Shot cached = draw_at(640, 960, scale, [&](SdlCanvas& c) {
      style(c);
      c.text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
      c.text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);  // from the cache
    });
    const Shot copies = draw_at(640, 960, scale, [&](SdlCanvas& c) {
      style(c);
      c.Draw::text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
      c.Draw::text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
    });
    ASSERT_EQ(cached.px.size(), copies.px.size());
    int worst = 0;
    std::size_t inked = 0;
    for (std::size_t i = 0; i < cached.px.size(); ++i)
      for (int sh = 0; sh < 24; sh += 8) {
        const int d = std::abs(static_cast<int>((cached.px[i] >> sh) & 255) -
                               static_cast<int>((copies.px[i] >> sh) & 255));
        worst = std::max(worst, d);
      }
    for (std::uint32_t p : cached.px) inked += p != cached.px[0];
    EXPECT_LE(worst, 48) << scale;
    EXPECT_GT(inked, 10000u) << scale;  // the text was drawn at all
  }
}

// The cast is split over one file per character: a frame is found in its
// character's file, and frames wrap across the files as across one sheet.
TEST(SdlCanvasTest, ACharacterFrameComesFromItsOwnFile) {
  const auto jumper = [](double frame) {
    return draw_at(256, 256, 1, [&](Draw& d) { d.sprite(Spr::sPlayer, frame, 128, 128); });
  };
  ASSERT_FALSE(test::assets().sprite(Spr::sPlayer).parts.empty());
  const Shot second_of_seventh = jumper(3 * 7 + 1);
  EXPECT_NE(second_of_seventh.px, jumper(3 * 6 + 1).px);
  EXPECT_NE(second_of_seventh.px, jumper(3 * 7).px);
  EXPECT_EQ(second_of_seventh.px, jumper(45 + 3 * 7 + 1.9).px);
  EXPECT_EQ(jumper(-1).px, jumper(44).px);
}

// A bobbing title moves a fraction of a pixel a frame; a frame is drawn again
// only when its pixels would change, and a skipped one looks like the last drawn.
TEST(SdlCanvasTest, ATextDriftingWithinAPixelIsNotDrawnAgain) {
  const auto title = [](Draw& d, double y) {
    d.set_font(Font::fntScore);
    d.set_halign(HAlign::Center);
    d.set_colour(kPureWhite);
    d.text_shadowed(100, y, "ZINDALOO", kBlack, {{-2, 0}, {2, 0}, {0, -2}, {0, 2}});
  };
  for (double scale : {1.0, 0.6, 1.5}) {
    auto canvas = SdlCanvas::offscreen(test::assets(), 200, 100, scale);
    ASSERT_TRUE(canvas);
    DeferredDraw d(*canvas, [c = canvas.get()](DrawCall& call) { c->as_drawn(call); });
    double shown_y = 0;
    Shot shown;
    int drawn = 0;
    for (int i = 0; i < 84; ++i) {
      const double y = 30 + 2 * std::sin(0.075 * i);
      d.presented();
      d.begin_frame();
      title(d, y);
      d.end_frame();
      if (d.pending()) {
        ++drawn;
        shown_y = y;
        shown = draw_at(200, 100, scale, [&](Draw& c) { title(c, y); });
        continue;
      }
      const Shot now = draw_at(200, 100, scale, [&](Draw& c) { title(c, y); });
      ASSERT_EQ(now.px, shown.px) << "scale " << scale << ": y " << y << " drawn as " << shown_y;
    }
    EXPECT_GT(drawn, 3) << scale;
    EXPECT_LT(drawn, 20) << scale;
  }
}

// A translucent fill is drawn as a copy of a solid layer at that opacity: it
// must look like the blend it stands for, over any colour, at any size.
TEST(SdlCanvasTest, ATranslucentFillBlendsLikeAFill) {
  const Colour under[] = {kMagenta, {0, 0, 0}, {255, 255, 255}, {12, 130, 250}};
  for (double alpha : {0.2, 0.5, 0.93})
    for (const Colour& u : under) {
      const Shot s = draw_at(64, 48, 1, [&](SdlCanvas& c) {
        c.rect(0, 0, 64, 48, u, 1);
        c.rect(8, 8, 40, 30, kPureWhite, alpha);
        c.rect(20, 20, 60, 44, Colour{0, 80, 0}, alpha);  // a second colour, overlapping
      });
      const auto blend = [&](int d, int src) {
        return d + (src - d) * std::lround(alpha * 255) / 255.0;
      };
      const Colour white_only = s.at(10, 10), both = s.at(30, 25), bare = s.at(2, 2);
      EXPECT_EQ(bare, u);
      for (auto [got, want] :
           {std::pair{white_only.r, blend(u.r, 255)}, std::pair{white_only.g, blend(u.g, 255)},
            std::pair{both.g, blend(static_cast<int>(blend(u.g, 255)), 80)},
            std::pair{both.r, blend(static_cast<int>(blend(u.r, 255)), 0)}})
        EXPECT_NEAR(got, want, 2) << "alpha " << alpha << " over " << int(u.r) << "," << int(u.g)
                                  << "," << int(u.b);
    }
}

// What the game changes by less than the canvas draws (a frame counter
// between two frames, a move within a pixel, an opacity within a 255th) does
// not make a frame new; what it draws differently does.
TEST(SdlCanvasTest, FramesAreComparedAsTheyWillBeDrawn) {
  struct Case {
    const char* what;
    std::function<void(Draw&, int step)> draw;
    int drawn;  // of 10 steps
  };
  const Case cases[] = {
      {"a frame counter growing by 0.2",
       [](Draw& d, int i) { d.sprite(Spr::sCoin, 0.2 * i, 32, 32, 0.5, 0.5); }, 2},
      {"a sprite moving a tenth of a pixel",
       [](Draw& d, int i) { d.sprite(Spr::sCoin, 0, 32 + 0.1 * i, 32); }, 2},
      {"a part moving a tenth of a pixel",
       [](Draw& d, int i) { d.sprite_part(Spr::sCoin, 0, 0, 0, 16, 16, 10 + 0.1 * i, 10); }, 2},
      {"a veil fading by a thousandth",
       [](Draw& d, int i) { d.rect(0, 0, 64, 64, kPureWhite, 0.2 + 0.001 * i); }, 3},
      {"a sprite moving a pixel a step",
       [](Draw& d, int i) { d.sprite(Spr::sCoin, 0, 20 + i, 32); }, 10},
      {"a frame counter growing by 1", [](Draw& d, int i) { d.sprite(Spr::sCoin, i, 32, 32); }, 10},
  };
  auto canvas = SdlCanvas::offscreen(test::assets(), 64, 64);
  ASSERT_TRUE(canvas);
  for (const Case& c : cases) {
    DeferredDraw d(*canvas, [cv = canvas.get()](DrawCall& call) { cv->as_drawn(call); });
    for (int i = 0; i < 10; ++i) {
      d.begin_frame();
      c.draw(d, i);
      d.end_frame();
    }
    EXPECT_EQ(d.drawn(), c.drawn) << c.what;
  }
}

}  // namespace
}  // namespace zl
