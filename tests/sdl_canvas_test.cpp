// The window canvas at fractional scales: edges land on whole pixels, and text
// lays out the same whatever the window's size.
#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/deferred_draw.h"
#include "test_game.h"
#include "world/text.h"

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
// The long texts' outline is closed round every glyph and as wide as the
// copies reach (4 px), not wider at the corners, with the text itself where
// and as large as without it; drawn again, it comes from the cache the same.
TEST(SdlCanvasTest, TheOutlineIsClosedAsWideAsItsCopiesAndKeepsTheText) {
  const std::vector<TextOffset> outline = offset_grid(4, -4, 4, -4, 4);
  const std::string text = "Challenge 3 of 50##Score at least 10 points in Classic Mode.";
  const Colour bg{90, 160, 220}, ink{250, 250, 240};
  for (double scale : {1.0, 575.0 / 750.0}) {
    SCOPED_TRACE(scale);
    auto style = [&](SdlCanvas& c) {
      c.set_font(Font::fntText);
      c.set_halign(HAlign::Center);
      c.set_valign(VAlign::Top);
      c.rect(0, 0, 640, 960, bg, 1);
      c.set_colour(ink);
    };
    const Shot body = draw_at(640, 960, scale, [&](SdlCanvas& c) {
      style(c);
      c.text(320.5, 300, text, 1, 1, 0, 32, 576);
    });
    const Shot lined = draw_at(640, 960, scale, [&](SdlCanvas& c) {
      style(c);
      c.text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
    });
    const Shot again = draw_at(640, 960, scale, [&](SdlCanvas& c) {
      style(c);
      c.text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
      style(c);  // painted over, then drawn from the cache
      c.text_shadowed(320.5, 300, text, kShadowGrey, outline, 1, 1, 32, 576);
    });
    ASSERT_EQ(body.px.size(), lined.px.size());
    const auto off = [](Colour a, Colour b) {
      return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    const int w = body.w, h = body.h;
    std::vector<bool> inked(body.px.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) inked[y * w + x] = off(body.at(x, y), bg) > 64;
    // Whether an inked body pixel lies within `reach` output pixels.
    const auto near_ink = [&](int x, int y, double reach) {
      const int r = static_cast<int>(std::ceil(reach));
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
          const int px = x + dx, py = y + dy;
          if (px >= 0 && py >= 0 && px < w && py < h && inked[py * w + px] &&
              dx * dx + dy * dy <= reach * reach)
            return true;
        }
      return false;
    };
    const double width = 4 * scale;
    int gaps = 0, beyond = 0, moved = 0, inked_count = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Colour c = lined.at(x, y);
        if (inked[y * w + x]) ++inked_count;
        // Full ink stays full ink: the text keeps its place and size.
        if (off(body.at(x, y), ink) < 8 && off(c, ink) > 8) ++moved;
        // Clear of the text's own edge and well inside the outline: solid.
        if (off(body.at(x, y), bg) < 8 && off(c, kShadowGrey) > 48 && near_ink(x, y, width - 1.5))
          ++gaps;
        if (off(c, bg) > 48 && !near_ink(x, y, width + 1.5)) ++beyond;
      }
    EXPECT_GT(inked_count, 5000);
    EXPECT_EQ(gaps, 0) << "light gaps inside the outline";
    EXPECT_EQ(beyond, 0) << "outline wider than its copies";
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(again.px == lined.px);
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

// The canvas tells a texture its tint, opacity and blending only when they
// change: a sheet or a line drawn several ways in a row looks, each time, as
// it does drawn alone.
TEST(SdlCanvasTest, EachDrawOfATextureLooksAsItDoesAlone) {
  const SpriteInfo& tile = test::assets().sprite(Spr::sGroundBottom);
  const double tw = tile.w, th = tile.h;
  struct Piece {
    Colour tint;
    double alpha;
  };
  const Piece pieces[] = {
      {kPureWhite, 1}, {{255, 40, 0}, 1}, {{255, 40, 0}, 0.5}, {kPureWhite, 0.5}, {kPureWhite, 1}};
  const auto piece = [&](Draw& d, std::size_t i) {
    const double x = tile.xorig + tw * static_cast<double>(i), y = tile.yorig + th;
    d.sprite(Spr::sGroundBottom, 0, x, y, 1, 1, 0, pieces[i].tint, pieces[i].alpha);
    d.set_font(Font::fntText);
    d.set_colour(pieces[i].tint);
    d.set_alpha(pieces[i].alpha);
    d.text(tw * static_cast<double>(i), 0, "Ag");
  };
  const int w = static_cast<int>(tw * std::size(pieces)), h = static_cast<int>(2 * th);
  const Shot all = draw_at(w, h, 1, [&](SdlCanvas& c) {
    c.rect(0, 0, w, h, kMagenta, 1);
    for (std::size_t i = 0; i < std::size(pieces); ++i) piece(c, i);
  });
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    const Shot alone = draw_at(w, h, 1, [&](SdlCanvas& c) {
      c.rect(0, 0, w, h, kMagenta, 1);
      piece(c, i);
    });
    const int x0 = static_cast<int>(tw * static_cast<double>(i));
    for (int y = 0; y < h; ++y)
      for (int x = x0; x < x0 + static_cast<int>(tw); ++x)
        ASSERT_EQ(all.at(x, y), alone.at(x, y)) << "piece " << i << " at " << x << "," << y;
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
      // What lands wholly outside the canvas changes no pixel; what reaches into it does.
      {"a coin turning out of sight above",
       [](Draw& d, int i) { d.sprite(Spr::sCoin, i, 32, -4000); }, 1},
      {"a coin turning astride the left edge",
       [](Draw& d, int i) { d.sprite(Spr::sCoin, i, 0, 32); }, 10},
      {"a part turning out of sight to the right",
       [](Draw& d, int i) { d.sprite_part(Spr::sCoin, i, 0, 0, 16, 16, 64, 10); }, 1},
      {"a veil fading out of sight below",
       [](Draw& d, int i) { d.rect(0, 64, 64, 128, kPureWhite, 0.2 + 0.1 * i); }, 1},
      {"a count changing out of sight below",
       [](Draw& d, int i) {
         d.set_font(Font::fntText);
         d.text(10, 400, std::to_string(i));
       },
       1},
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

// What lies wholly outside the window is not drawn at all; what reaches into
// it by a few pixels still is, at every edge, turned or not.
TEST(SdlCanvasTest, ADrawReachingIntoTheWindowIsDrawn) {
  const SpriteInfo& tile = test::assets().sprite(Spr::sGroundBottom);
  ASSERT_GT(tile.w, 6);
  ASSERT_EQ(tile.xorig, 0) << "the turned case below places the tile by its left edge";
  constexpr double kIn = 3;  // view pixels inside the window
  struct Case {
    const char* what;
    std::function<void(Draw&)> draw;
  };
  const double W = 100, H = 100, tw = tile.w, th = tile.h;
  const Case cases[] = {
      {"fill, left", [&](Draw& c) { c.rect(kIn - 50, 10, kIn, 20, kPureWhite, 1); }},
      {"fill, right", [&](Draw& c) { c.rect(W - kIn, 10, W + 50, 20, kPureWhite, 1); }},
      {"fill, top", [&](Draw& c) { c.rect(10, kIn - 50, 20, kIn, kPureWhite, 0.5); }},
      {"fill, bottom", [&](Draw& c) { c.rect(10, H - kIn, 20, H + 50, kPureWhite, 0.5); }},
      {"rounded box, right",
       [&](Draw& c) { c.round_rect(W - kIn, 10, W + 40, 50, 8, kPureWhite, 1); }},
      {"sprite, left",
       [&](Draw& c) { c.sprite(Spr::sGroundBottom, 0, kIn - tw, 50, 1, 1, 0, kPureWhite, 1); }},
      {"sprite, bottom",
       [&](Draw& c) {
         c.sprite(Spr::sGroundBottom, 0, 10, H - kIn + tile.yorig, 1, 1, 0, kPureWhite, 1);
       }},
      // Its own box lies right of the window; turned half round about its
      // left edge it reaches back in.
      {"sprite turned, right",
       [&](Draw& c) {
         c.sprite(Spr::sGroundBottom, 0, W - kIn + tw, 50, 1, 1, 180, kPureWhite, 1);
       }},
      {"part, top",
       [&](Draw& c) {
         c.sprite_part(Spr::sGroundBottom, 0, 0, 0, tw, th, 10, kIn - th, 1, 1, kPureWhite, 1);
       }},
      {"text, bottom",
       [&](Draw& c) {
         c.set_font(Font::fntScore);
         c.set_colour(kPureWhite);
         c.set_valign(VAlign::Top);
         c.text(10, H - 12, "88");
       }},
  };
  for (double scale : {1.0, 0.6}) {
    for (const Case& k : cases) {
      const Shot shot = draw_at(100, 100, scale, [&](SdlCanvas& c) { k.draw(c); });
      EXPECT_TRUE(
          std::any_of(shot.px.begin(), shot.px.end(), [](Uint32 p) { return (p & 0xffffff) != 0; }))
          << k.what << " at scale " << scale;
    }
  }
}

// Under a budget whose time is up only the first load of each budget runs:
// the sheets and lines a frame needs come one per frame, and without a
// budget all at once.
TEST(SdlCanvasTest, ABudgetLoadsOneThingAfterItsTimeIsUp) {
  auto canvas = SdlCanvas::offscreen(test::assets(), 64, 64);
  ASSERT_TRUE(canvas);
  RecordingDraw rec(
      [](Font, const std::string& s) { return 10.0 * static_cast<double>(s.size()); });
  Draw& d = rec;  // with the defaults of Draw's calls
  rec.begin_frame();
  d.sprite(Spr::sCoin, 0, 32, 32);
  d.sprite(Spr::sCircle, 0, 16, 16);
  rec.end_frame();
  const std::vector<DrawCall> sprites = rec.calls();
  constexpr std::uint64_t kPast = 1;  // a deadline long gone
  canvas->begin_budget(kPast);
  EXPECT_FALSE(canvas->ready(sprites)) << "the second sheet waits";
  canvas->begin_budget(kPast);
  EXPECT_TRUE(canvas->ready(sprites)) << "the first is loaded, the second loads now";

  rec.begin_frame();
  rec.set_font(Font::fntText);
  d.text(10, 10, "one");
  d.text(10, 30, "two");
  rec.end_frame();
  std::vector<DrawCall> texts = rec.calls();
  canvas->begin_budget(kPast);
  for (DrawCall& c : texts) canvas->as_drawn(c);
  EXPECT_EQ(texts[0].vertices.size(), 1u);
  EXPECT_TRUE(texts[1].vertices.empty()) << "the second line is left out";
  EXPECT_FALSE(canvas->ready(texts));
  canvas->end_budget();
  texts = rec.calls();
  for (DrawCall& c : texts) canvas->as_drawn(c);
  EXPECT_EQ(texts[1].vertices.size(), 1u);
  EXPECT_TRUE(canvas->ready(texts));

  // What only the drawing loads (a scaled line) is never left out of a frame.
  canvas->begin_budget(kPast);
  EXPECT_TRUE(canvas->ready(sprites)) << "both sheets are loaded";
  canvas->begin_frame();
  Draw& c = *canvas;
  c.set_font(Font::fntText);
  c.text(10, 10, "three", 2, 2);
  c.text(10, 40, "four", 2, 2);
  canvas->end_frame();
  EXPECT_TRUE(canvas->ready({}));

  // A shadowed text's outline and merged block are made ready too, a piece a
  // frame, and getting them ready draws nothing.
  rec.begin_frame();
  rec.set_font(Font::fntScore);
  rec.set_colour(kPureWhite);
  d.text_shadowed(32, 10, "AB", kShadowGrey, offset_grid(4, -4, 4, -4, 8));
  rec.end_frame();
  const std::vector<DrawCall> shadowed = rec.calls();
  int held = 0;
  do {
    canvas->begin_budget(kPast);
  } while (!canvas->ready(shadowed) && ++held < 10);
  EXPECT_GE(held, 1) << "the line and the block come a piece a frame";
  EXPECT_LT(held, 10);
  const Shot shot = draw_at(64, 64, 1, [&](SdlCanvas& c) { EXPECT_TRUE(c.ready(shadowed)); });
  EXPECT_TRUE(std::all_of(shot.px.begin(), shot.px.end(), [](Uint32 p) {
    return (p & 0xffffff) == 0;
  })) << "nothing drawn";
}

}  // namespace
}  // namespace zl
