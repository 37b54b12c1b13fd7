#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_io.h"
#include "platform/real.h"
#include "platform/sdl/font_metrics.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/strip_split.h"
#include "platform/text_layout.h"

namespace zl {

namespace {

struct Sheet {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  bool opaque = false;  // no alpha channel in the file
  bool tried = false;
  TextureMods mods;
};

std::uint8_t alpha8(double a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
}

// Sheets without an alpha channel skip blending when drawn solid and
// unrotated: the software renderer then copies instead of blending per pixel
// (a rotated copy has transparent corners, so it always blends).
// Only what differs from what the texture was last told is said again.
void modulate(SDL_Texture* t, TextureMods& m, Colour c, double alpha, bool opaque = false) {
  const std::uint8_t a = alpha8(alpha);
  const int blend = opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  const bool told = m.blend >= 0;
  if (!told || m.r != c.r || m.g != c.g || m.b != c.b) SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  if (!told || m.a != a) SDL_SetTextureAlphaMod(t, a);
  if (!told || m.blend != blend) SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blend));
  m = {c.r, c.g, c.b, a, blend};
}
void modulate(const LineTexture& lt, Colour c, double alpha) {
  modulate(lt.texture, lt.mods, c, alpha);
}

// Frame index floored and wrapped into [0, frames).
int wrap_frame(double frame, int frames) {
  if (!std::isfinite(frame) || frames <= 1) return 0;
  double m = std::fmod(std::floor(frame), frames);
  if (m < 0) m += frames;
  return std::clamp(static_cast<int>(m), 0, frames - 1);
}

// Which file of a sprite holds a frame, and where in it.
struct FramePlace {
  int part = 0;
  SDL_Rect src;
};

FramePlace frame_place(const SpriteInfo& info, double frame) {
  int i = wrap_frame(frame, info.frames);
  int part = 0;
  if (!info.parts.empty() && info.part_frames > 0) {
    part = i / info.part_frames;
    i %= info.part_frames;
  }
  const int cols = std::max(1, info.cols);
  return {part, {(i % cols) * info.w, (i / cols) * info.h, info.w, info.h}};
}

bool plain(double xscale, double yscale, double angle) {
  return xscale == 1 && yscale == 1 && std::fmod(angle, 360.0) == 0;
}

// Whole output pixel at or after v: neighbours that share an edge in view
// pixels share it on screen, and a size is always the difference of two
// snapped edges, so nothing leaves a seam or an uncovered row.
double snap(double v) {
  return std::floor(v + 0.5);
}

SDL_FRect snapped(double l, double t, double r, double b) {
  const double x0 = snap(l), y0 = snap(t), x1 = snap(r), y1 = snap(b);
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
          static_cast<float>(y1 - y0)};
}

// The raw bytes of a value, for cache keys (no formatting).
template <class T>
void append_raw(std::string& key, const T& v) {
  key.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Where a frame goes in output pixels: its origin's offset (ox, oy) and its
// box before snapping.
struct SpriteBox {
  double ox, oy, dx, dy, dw, dh;
};

SpriteBox sprite_box(const SpriteInfo& info, double x, double y, double xscale, double yscale,
                     const Rect& view, double scale) {
  const double ax = std::fabs(xscale), ay = std::fabs(yscale);
  // A mirrored frame is flipped inside its rectangle, so the origin moves to
  // the other side of it.
  const double ox = (xscale < 0 ? info.w - info.xorig : info.xorig) * ax * scale;
  const double oy = (yscale < 0 ? info.h - info.yorig : info.yorig) * ay * scale;
  return {ox,
          oy,
          (x - view.x) * scale - ox,
          (y - view.y) * scale - oy,
          info.w * ax * scale,
          info.h * ay * scale};
}

// The part of a frame a sprite_part call copies (src, in the sheet) and where
// it goes (dst, snapped); false when nothing of it is inside the frame.
bool part_place(const SpriteInfo& info, const SDL_Rect& f, double left, double top, double w,
                double h, double x, double y, double xscale, double yscale, const Rect& view,
                double scale, SDL_Rect& src, SDL_FRect& dst) {
  // Keep the part inside the frame; a part starting left of it keeps its
  // visible pixels where they would have been.
  if (left < 0) {
    x -= left * xscale;
    w += left;
    left = 0;
  }
  if (top < 0) {
    y -= top * yscale;
    h += top;
    top = 0;
  }
  w = std::min(w, info.w - left);
  h = std::min(h, info.h - top);
  if (w <= 0 || h <= 0) return false;
  const int sl = static_cast<int>(std::lround(left)), st = static_cast<int>(std::lround(top));
  src = {f.x + sl, f.y + st, std::max(1, static_cast<int>(std::lround(w))),
         std::max(1, static_cast<int>(std::lround(h)))};
  const double x1 = x + w * xscale, y1 = y + h * yscale;
  dst = snapped((std::min(x, x1) - view.x) * scale, (std::min(y, y1) - view.y) * scale,
                (std::max(x, x1) - view.x) * scale, (std::max(y, y1) - view.y) * scale);
  return true;
}

SDL_FRect rect_box(double x1, double y1, double x2, double y2, const Rect& view, double scale) {
  return snapped((std::min(x1, x2) - view.x) * scale, (std::min(y1, y2) - view.y) * scale,
                 (std::max(x1, x2) - view.x) * scale, (std::max(y1, y2) - view.y) * scale);
}

struct Placed {
  const LineTexture* lt = nullptr;
  int x = 0, y = 0;      // output pixels
  std::size_t line = 0;  // which line of the text
};

}  // namespace

struct SdlCanvas::Impl {
  SDL_Renderer* renderer = nullptr;
  const AssetTable& assets;
  int view_w = 0, view_h = 0;
  Port port;
  double scale = 1;
  Uint32 opaque_format = SDL_PIXELFORMAT_UNKNOWN;  // what opaque sheets become at load
  bool software = true;     // the renderer draws in plain code (not on a GPU)
  bool takes_rgba = false;  // it has textures of the image loader's format
  // The load budget (0: none), whether a load has run under it, whether one was left out.
  Uint64 deadline = 0;
  bool loaded_one = false, left_out = false;
  // Texts are being made ready: rendered and merged, not drawn.
  bool dry = false;
  // The renderer's draw colour and blend mode as last set (blend -1: not yet).
  SDL_Color draw_colour{};
  int draw_blend = -1;
  // Breaks and widths come from the fonts at their own size, so that text
  // lays out the same in every window; glyphs are drawn at the pixel scale.
  std::unique_ptr<FontMetrics> layout_fonts;
  std::unique_ptr<FontMetrics> glyph_fonts;  // null at scale 1
  TextCache lines{512};
  TextCache blocks{64};
  std::unordered_map<std::string, std::vector<std::string>> wrapped;
  // Cache keys are built in these, which keep their buffers.
  std::string layout_key, line_key, block_key;
  // The lines of the text being drawn, and of an outline's text and rings.
  std::vector<Placed> placed, block_placed, body, rings;
  // Geometry being drawn (kept for their buffers).
  std::vector<StripVertex> strip_tris;
  std::vector<SDL_Vertex> geometry;
  std::vector<SDL_FPoint> ring;
  std::vector<int> indices;
  // Solid layers of one colour each, for translucent fills.
  struct Layer {
    Colour colour;
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int alpha = -1;  // the alpha mod it was last given
  };
  std::vector<Layer> layers;
  std::array<std::vector<Sheet>, idx(Spr::Count)> sheets{};  // one per file of a sprite
  // Only set for offscreen canvases, which own their renderer.
  SDL_Renderer* own_renderer = nullptr;
  SDL_Surface* own_surface = nullptr;

  Impl(SDL_Renderer* r, const AssetTable& a, int w, int h)
      : renderer(r), assets(a), view_w(std::max(1, w)), view_h(std::max(1, h)) {}

  void set_port(Port p) {
    p.w = std::max(1, p.w);
    p.h = std::max(1, p.h);
    if (!(p.scale > 0)) p.scale = static_cast<double>(p.w) / view_w;
    port = p;
    if (layout_fonts && std::fabs(p.scale - scale) < 1e-9) return;
    scale = p.scale;
    lines.clear();
    blocks.clear();
    glyph_fonts.reset();
    if (!layout_fonts) layout_fonts = std::make_unique<FontMetrics>(assets, 1.0);
    if (std::fabs(scale - 1) > 1e-9) glyph_fonts = std::make_unique<FontMetrics>(assets, scale);
  }

  const FontMetrics& glyphs() const { return glyph_fonts ? *glyph_fonts : *layout_fonts; }

  // A box in output pixels lying wholly outside the port (the clip): drawing
  // it changes no pixel, so it is not drawn, nor compared as drawing anything.
  bool unseen(double x, double y, double w, double h) const {
    return x >= port.w || y >= port.h || x + w <= 0 || y + h <= 0;
  }
  bool unseen(const SDL_FRect& r) const { return unseen(r.x, r.y, r.w, r.h); }

  // Placed lines copied in one colour and opacity.
  void draw_lines(const std::vector<Placed>& ps, Colour c, double alpha) {
    for (const Placed& p : ps) {
      if (unseen(p.x, p.y, p.lt->w, p.lt->h)) continue;
      modulate(*p.lt, c, alpha);
      const SDL_Rect dst{p.x, p.y, p.lt->w, p.lt->h};
      SDL_RenderCopy(renderer, p.lt->texture, nullptr, &dst);
    }
  }

  // Sets the renderer's draw colour and blend mode where they differ.
  void draw_with(Colour c, std::uint8_t a, SDL_BlendMode blend) {
    if (draw_blend != blend) SDL_SetRenderDrawBlendMode(renderer, blend);
    if (draw_blend < 0 || draw_colour.r != c.r || draw_colour.g != c.g || draw_colour.b != c.b ||
        draw_colour.a != a)
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, a);
    draw_blend = blend;
    draw_colour = {c.r, c.g, c.b, a};
  }

  void apply_port() {
    if (SDL_GetRenderTarget(renderer)) SDL_SetRenderTarget(renderer, nullptr);
    const SDL_Rect vp{port.x, port.y, port.w, port.h};
    SDL_RenderSetViewport(renderer, &vp);
    const SDL_Rect clip{0, 0, port.w, port.h};
    SDL_RenderSetClipRect(renderer, &clip);
  }

  // Parts of one colour merged into one cached texture whose opacity is their
  // union, so that parts which meet do not add up. `key` holds what names the
  // parts' source (font, colour, wrap); where each part lands and the text
  // itself are added here, the text last so that no two keys run together.
  // Returns the block, or one without a texture where the renderer has no
  // target textures; (bx, by) is where it goes.
  const LineTexture& merged_block(const std::vector<Placed>& parts, Colour c,
                                  const std::string& text, std::string& key, int& bx, int& by) {
    bx = parts[0].x;
    by = parts[0].y;
    int bx1 = bx, by1 = by;
    for (const Placed& p : parts) {
      bx = std::min(bx, p.x);
      by = std::min(by, p.y);
      bx1 = std::max(bx1, p.x + p.lt->w);
      by1 = std::max(by1, p.y + p.lt->h);
    }
    for (const Placed& p : parts) {
      append_raw(key, p.x - bx);
      append_raw(key, p.y - by);
    }
    key += text;
    if (const LineTexture* hit = blocks.find(key)) return *hit;
    static const LineTexture kLeftOut;
    if (!may_load()) return kLeftOut;
    LineTexture lt;
    lt.w = bx1 - bx;
    lt.h = by1 - by;
    lt.texture = SDL_CreateTexture(renderer, text_format(), SDL_TEXTUREACCESS_TARGET, lt.w, lt.h);
    if (lt.texture && SDL_SetRenderTarget(renderer, lt.texture) == 0) {
      draw_with(c, 0, SDL_BLENDMODE_NONE);
      SDL_RenderClear(renderer);
      for (const Placed& p : parts) {
        modulate(*p.lt, c, 1);
        const SDL_Rect dst{p.x - bx, p.y - by, p.lt->w, p.lt->h};
        SDL_RenderCopy(renderer, p.lt->texture, nullptr, &dst);
      }
      SDL_SetTextureBlendMode(lt.texture, SDL_BLENDMODE_BLEND);
    } else if (lt.texture) {
      SDL_DestroyTexture(lt.texture);
      lt.texture = nullptr;
    }
    apply_port();
    return blocks.insert(key, lt);
  }

  // What texts become. On a GPU the format the image loader gives sheets with
  // alpha, so that one shader draws sprites and texts alike: each shader, and
  // each way of drawing with it, is one more pipeline for the driver to make
  // (in a browser, a long wait at the first frame that uses it). The software
  // renderer blits its own format fastest.
  Uint32 text_format() const {
    return !software && takes_rgba ? Uint32{SDL_PIXELFORMAT_RGBA32}
                                   : Uint32{SDL_PIXELFORMAT_ARGB8888};
  }

  // Opaque fills skip blending on the software renderer (much cheaper there).
  // A GPU blends an opaque colour to the same pixels as fast, and draws every
  // fill one way (one pipeline fewer to make, see text_format).
  SDL_BlendMode fill_blend(std::uint8_t a) const {
    return software && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  }

  // Whether a first-use load may run now, within the budget.
  bool may_load() {
    if (deadline == 0) return true;
    if (!loaded_one || SDL_GetPerformanceCounter() < deadline) {
      loaded_one = true;
      return true;
    }
    left_out = true;
    return false;
  }

  // The first texture format the renderer takes without alpha, preferring
  // the output's own, so that solid copies need no conversion per pixel.
  // The file of a sprite that holds the frame, loaded on first use, and where
  // the frame is in it; a sheet of nullptr when it cannot be loaded.
  std::pair<Sheet*, SDL_Rect> frame(Spr s, double frame) {
    const SpriteInfo& info = assets.sprite(s);
    if (info.w <= 0 || info.h <= 0 || info.frames <= 0) return {nullptr, {}};
    const FramePlace at = frame_place(info, frame);
    return {sheet(s, at.part), at.src};
  }

  Sheet* sheet(Spr s, int part) {
    const SpriteInfo& info = assets.sprite(s);
    std::vector<Sheet>& files = sheets[idx(s)];
    if (files.empty()) files.resize(std::max<std::size_t>(1, info.parts.size()));
    if (part < 0 || static_cast<std::size_t>(part) >= files.size()) return nullptr;
    Sheet& sh = files[static_cast<std::size_t>(part)];
    if (!sh.tried) {
      if (!may_load()) return nullptr;
      sh.tried = true;
      const std::string& file = info.parts.empty() ? info.file : info.parts[part];
      const std::string path = assets.dir() + "/" + file;
      SDL_Surface* surf = file.empty() ? nullptr : IMG_Load(path.c_str());
      if (surf) {
        const bool solid = !SDL_ISPIXELFORMAT_ALPHA(surf->format->format) &&
                           !surf->format->palette && !SDL_HasColorKey(surf);
        if (solid && opaque_format != SDL_PIXELFORMAT_UNKNOWN &&
            surf->format->format != opaque_format) {
          if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, opaque_format, 0)) {
            SDL_FreeSurface(surf);
            surf = conv;
          }
        }
        sh.texture = SDL_CreateTextureFromSurface(renderer, surf);
        SDL_FreeSurface(surf);
      }
      if (sh.texture) {
        Uint32 format = 0;
        SDL_QueryTexture(sh.texture, &format, nullptr, &sh.w, &sh.h);
        sh.opaque = !SDL_ISPIXELFORMAT_ALPHA(format);
        SDL_SetTextureBlendMode(sh.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(sh.texture, SDL_ScaleModeLinear);
      } else {
        std::fprintf(stderr, "zindaloo: sprite %s: cannot load %s: %s\n",
                     std::string(kSpriteNames[idx(s)]).c_str(), path.c_str(), IMG_GetError());
      }
    }
    return sh.texture ? &sh : nullptr;
  }

  const std::vector<std::string>& layout(Font f, const std::string& str, double wrap_width) {
    std::string& key = layout_key;
    key.assign(1, static_cast<char>('A' + idx(f)));
    append_raw(key, wrap_width > 0 ? wrap_width : -1.0);
    key += str;
    if (auto it = wrapped.find(key); it != wrapped.end()) return it->second;
    if (wrapped.size() > 4096) wrapped.clear();  // texts are few; this only bounds a leak
    const FontMetrics& fm = *layout_fonts;
    return wrapped[key] =
               layout_lines(str, wrap_width, [&](const std::string& s) { return fm.width(f, s); });
  }

  // One line in white at the pixel scale, rendered on first use.
  const LineTexture& line(Font f, const std::string& text) {
    std::string& key = line_key;
    key.assign(1, static_cast<char>('A' + idx(f)));
    key += text;
    if (const LineTexture* hit = lines.find(key)) return *hit;
    static const LineTexture kLeftOut;
    if (!may_load()) return kLeftOut;
    LineTexture lt = rendered(glyphs().font(f), text);
    if (lt.texture) SDL_SetTextureScaleMode(lt.texture, SDL_ScaleModeLinear);
    return lines.insert(key, lt);
  }

  // A line in white with that font, blended; no texture for none or no text.
  LineTexture rendered(TTF_Font* ttf, const std::string& text) {
    LineTexture lt;
    if (!ttf || text.empty()) return lt;
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      if (s->format->format != text_format())
        if (SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, text_format(), 0)) {
          SDL_FreeSurface(s);
          s = conv;
        }
      lt.texture = SDL_CreateTextureFromSurface(renderer, s);
      lt.w = s->w;
      lt.h = s->h;
      SDL_FreeSurface(s);
      if (lt.texture) SDL_SetTextureBlendMode(lt.texture, SDL_BLENDMODE_BLEND);
    }
    return lt;
  }

  // A line's closed outline `px` output pixels wide, in white, rendered on
  // first use; it is 2 px larger each way than the line and drawn px up and left.
  const LineTexture& outline_line(Font f, const std::string& text, int px) {
    // 'O' keeps these apart from the plain lines, whose keys start with the font.
    std::string& key = line_key;
    key.assign(1, 'O');
    append_raw(key, px);
    key += static_cast<char>('A' + idx(f));
    key += text;
    if (const LineTexture* hit = lines.find(key)) return *hit;
    static const LineTexture kLeftOut;
    if (!may_load()) return kLeftOut;
    return lines.insert(key, rendered(glyphs().outlined(f, px), text));
  }

  double line_height(Font f, double line_sep) const {
    return line_sep > 0 ? line_sep : layout_fonts->line_height(f);
  }

  double block_top(const TextStyle& st, std::size_t count, double lh) const {
    const double total = lh * static_cast<double>(count);
    return st.valign == VAlign::Top ? 0 : st.valign == VAlign::Middle ? -total / 2 : -total;
  }

  // The lines of an unscaled, unrotated text at output point (ox, oy), each
  // on whole output pixels (which keeps glyphs crisp).
  void place(const TextStyle& st, const std::vector<std::string>& ls, double lh, double ox,
             double oy, std::vector<Placed>& out) {
    const double top0 = block_top(st, ls.size(), lh);
    for (std::size_t i = 0; i < ls.size(); ++i) {
      if (ls[i].empty()) continue;
      const LineTexture& lt = line(st.font, ls[i]);
      if (!lt.texture) continue;
      const double lw = lt.w / scale;
      const double lx = st.halign == HAlign::Left ? 0 : st.halign == HAlign::Center ? -lw / 2 : -lw;
      const double ly = top0 + lh * static_cast<double>(i);
      out.push_back({&lt, static_cast<int>(snap(ox + lx * scale)),
                     static_cast<int>(snap(oy + ly * scale)), i});
    }
  }

  // A texture of colour c, at least w x h, without alpha: copied at an
  // opacity it blends like a translucent fill of that colour. The software
  // renderer blends a fill pixel by pixel in plain code and a copy with its
  // fast blitter, a good part of a frame under a full-screen veil. A GPU
  // blends a fill as fast, and the layer would only cost an upload the size
  // of the screen (a long stall in a browser) and its memory.
  Layer* layer(Colour c, int w, int h) {
    constexpr int kMaxSide = 4096;
    if (!software) return nullptr;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
    auto it =
        std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.colour == c; });
    if (it != layers.end() && it->w >= w && it->h >= h) return &*it;
    if (it != layers.end()) {
      w = std::max(w, it->w), h = std::max(h, it->h);
      SDL_DestroyTexture(it->texture);
      layers.erase(it);
    }
    const Uint32 format =
        opaque_format != SDL_PIXELFORMAT_UNKNOWN ? opaque_format : Uint32{SDL_PIXELFORMAT_RGB888};
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!surf) return nullptr;
    SDL_FillRect(surf, nullptr, SDL_MapRGB(surf->format, c.r, c.g, c.b));
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surf);
    SDL_FreeSurface(surf);
    if (!t) return nullptr;
    Uint32 got = 0;
    SDL_QueryTexture(t, &got, nullptr, nullptr, nullptr);
    if (SDL_ISPIXELFORMAT_ALPHA(got)) {  // would blend by its own alpha too: keep the fill
      SDL_DestroyTexture(t);
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    if (layers.size() >= 4) {
      SDL_DestroyTexture(layers.front().texture);
      layers.erase(layers.begin());
    }
    layers.push_back({c, t, w, h});
    return &layers.back();
  }

  void release() {
    for (Layer& l : layers) SDL_DestroyTexture(l.texture);
    layers.clear();
    lines.clear();
    blocks.clear();
    glyph_fonts.reset();
    layout_fonts.reset();
    for (std::vector<Sheet>& files : sheets)
      for (Sheet& sh : files)
        if (sh.texture) SDL_DestroyTexture(sh.texture);
    sheets = {};
  }
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const AssetTable& assets, int view_w, int view_h,
                     Port port)
    : impl_(std::make_unique<Impl>(renderer, assets, view_w, view_h)) {
  impl_->draw_with(kBlack, 255, SDL_BLENDMODE_BLEND);
  impl_->opaque_format = SdlCanvas::opaque_format(renderer);
  if (SDL_RendererInfo info; SDL_GetRendererInfo(renderer, &info) == 0) {
    impl_->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) impl_->takes_rgba = true;
  }
  impl_->set_port(port);
}

std::uint32_t SdlCanvas::opaque_format(SDL_Renderer* renderer) {
  Uint32 output = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Window* w = SDL_RenderGetWindow(renderer)) output = SDL_GetWindowPixelFormat(w);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_UNKNOWN;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (info.texture_formats[i] == output) return output;
  for (Uint32 i = 0; i < info.num_texture_formats; ++i)
    if (!SDL_ISPIXELFORMAT_ALPHA(info.texture_formats[i]) &&
        !SDL_ISPIXELFORMAT_FOURCC(info.texture_formats[i]))
      return info.texture_formats[i];
  return SDL_PIXELFORMAT_UNKNOWN;
}

SdlCanvas::~SdlCanvas() {
  impl_->release();
  if (impl_->own_renderer) SDL_DestroyRenderer(impl_->own_renderer);
  if (impl_->own_surface) SDL_FreeSurface(impl_->own_surface);
}

std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const AssetTable& assets, int w, int h,
                                                double scale) {
  if (!(scale > 0)) scale = 1;
  const double pwr = std::max(1, w) * scale, phr = std::max(1, h) * scale;
  // SDL would try to allocate any size asked for; past this the machine runs out first.
  constexpr double kMaxPixels = 1L << 26;
  if (pwr * phr > kMaxPixels) return nullptr;
  const int pw = std::max(1, static_cast<int>(std::lround(pwr)));
  const int ph = std::max(1, static_cast<int>(std::lround(phr)));
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    std::fprintf(stderr, "zindaloo: no software renderer: %s\n", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto canvas = std::make_unique<SdlCanvas>(renderer, assets, w, h, Port{0, 0, pw, ph, scale});
  canvas->impl_->own_renderer = renderer;
  canvas->impl_->own_surface = surface;
  // A frame drawn without begin_frame still starts from black.
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 255));
  return canvas;
}

void SdlCanvas::set_port(Port port) {
  impl_->set_port(port);
}

void SdlCanvas::begin_budget(std::uint64_t deadline) {
  Impl& m = *impl_;
  m.deadline = deadline;
  m.loaded_one = m.left_out = false;
}

void SdlCanvas::end_budget() {
  begin_budget(0);
}

bool SdlCanvas::ready(const std::vector<DrawCall>& calls) {
  Impl& m = *impl_;
  // Without a budget nothing is left out: what the frame needs loads as it is drawn.
  if (m.deadline == 0) return !m.left_out;
  for (std::size_t i = 0; i < calls.size() && !m.left_out; ++i) {
    const DrawCall& c = calls[i];
    if (c.kind == DrawCall::Kind::Sprite || c.kind == DrawCall::Kind::Tiled ||
        c.kind == DrawCall::Kind::Part || c.kind == DrawCall::Kind::Strip) {
      m.frame(c.sprite, c.frame);
    } else if (c.kind == DrawCall::Kind::Text) {
      // What a text renders and merges while drawing (outlines, shadow
      // blocks, scaled lines) is made now; nothing is drawn.
      m.dry = true;
      set_view(c.view);
      i += RecordingDraw::replay_text(calls, i, *this) - 1;
      m.dry = false;
    }
  }
  return !m.left_out;
}

namespace {

// The PNG is made in memory and written as a whole by file_io, so that a
// full disk fails the screenshot instead of leaving a short or empty file.
bool encode_png(SDL_Surface* s, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)
        ->append(static_cast<const char*>(p), size * n);
    return n;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  const bool ok = IMG_SavePNG_RW(s, rw, 0) == 0;
  SDL_FreeRW(rw);
  return ok && !out.empty();
}

}  // namespace

bool SdlCanvas::save_png(const std::string& path) {
  Impl& m = *impl_;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, m.port.w, m.port.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  m.apply_port();
  // With the port as viewport, a null rectangle reads exactly the port.
  bool ok =
      SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  std::string png;
  ok = ok && encode_png(s, png) && write_file_atomically(path, png);
  SDL_FreeSurface(s);
  return ok;
}

std::vector<std::string> SdlCanvas::lines(const std::string& text, double wrap_width) {
  return impl_->layout(style().font, text, wrap_width);
}

void SdlCanvas::as_drawn(DrawCall& c) {
  Impl& m = *impl_;
  const auto shown_alpha = [](double a) { return alpha8(a) / 255.0; };
  c.alpha = shown_alpha(c.alpha);
  c.style.alpha = shown_alpha(c.style.alpha);
  // What draws nothing is the same as anything else drawing nothing.
  const auto nothing = [&c] {
    c.sprite = Spr::sPlayer;
    c.frame = c.x = c.y = c.w = c.h = c.left = c.top = c.angle = 0;
    c.xscale = c.yscale = 1;
    c.radius = 0;
    c.line_sep = c.wrap_width = -1;
    c.colour = {};
    c.alpha = 0;
    c.style = {};
    c.view = {};
    c.repeat = false;
    c.text.clear();
    c.vertices.clear();
  };
  const auto sign = [](double v) { return v < 0 ? -1.0 : 1.0; };
  // A box wholly outside the port leaves every pixel as it was: a coin
  // turning in a row scrolled out of sight does not make a frame new.
  const auto unseen = [&m](double x, double y, double w, double h) { return m.unseen(x, y, w, h); };
  const SpriteInfo& info = m.assets.sprite(c.sprite);
  switch (c.kind) {
    case DrawCall::Kind::Sprite: {
      c.frame = wrap_frame(c.frame, info.frames);
      if (c.alpha == 0 || c.xscale == 0 || c.yscale == 0) return nothing();
      if (std::fmod(c.angle, 360.0) != 0) return;
      const auto [ox, oy, dx, dy, dw, dh] =
          sprite_box(info, c.x, c.y, c.xscale, c.yscale, c.view, m.scale);
      const SDL_FRect d = snapped(dx, dy, dx + dw, dy + dh);
      if (unseen(d.x, d.y, d.w, d.h)) return nothing();
      c.x = d.x, c.y = d.y, c.w = d.w, c.h = d.h;
      c.xscale = sign(c.xscale), c.yscale = sign(c.yscale), c.angle = 0;
      c.view = {};
      return;
    }
    case DrawCall::Kind::Part: {
      c.frame = wrap_frame(c.frame, info.frames);
      SDL_Rect src;
      SDL_FRect dst;
      const FramePlace at = frame_place(info, c.frame);
      if (c.alpha == 0 || c.xscale == 0 || c.yscale == 0 ||
          !part_place(info, at.src, c.left, c.top, c.w, c.h, c.x, c.y, c.xscale, c.yscale, c.view,
                      m.scale, src, dst) ||
          unseen(dst.x, dst.y, dst.w, dst.h))
        return nothing();
      // The copied part and where it goes, flips kept.
      c.left = src.x, c.top = src.y, c.w = src.w, c.h = src.h;
      c.x = dst.x, c.y = dst.y, c.xscale = dst.w * sign(c.xscale),
      c.yscale = dst.h * sign(c.yscale);
      c.view = {};
      return;
    }
    case DrawCall::Kind::Tiled:
    case DrawCall::Kind::Strip:
      c.frame = wrap_frame(c.frame, info.frames);
      return;
    case DrawCall::Kind::Rect: {
      const SDL_FRect r = rect_box(c.x, c.y, c.w, c.h, c.view, m.scale);
      if (c.alpha == 0 || r.w <= 0 || r.h <= 0 || unseen(r.x, r.y, r.w, r.h)) return nothing();
      c.x = r.x, c.y = r.y, c.w = r.x + r.w, c.h = r.y + r.h;
      c.view = {};
      return;
    }
    case DrawCall::Kind::RoundRect:
      if (c.alpha == 0) return nothing();
      return;
    case DrawCall::Kind::Text: {
      if (!m.glyphs().font(c.style.font) || c.style.alpha == 0 || c.text.empty() || c.xscale == 0 ||
          c.yscale == 0)
        return nothing();
      if (!plain(c.xscale, c.yscale, c.angle)) return;
      // Where each line lands, in the vertices.
      m.placed.clear();
      m.place(c.style, m.layout(c.style.font, c.text, c.wrap_width),
              m.line_height(c.style.font, c.line_sep), (c.x - c.view.x) * m.scale,
              (c.y - c.view.y) * m.scale, m.placed);
      c.vertices.clear();
      for (const Placed& p : m.placed) {
        if (unseen(p.x, p.y, p.lt->w, p.lt->h)) continue;
        StripVertex v;
        v.x = p.x, v.y = p.y;
        c.vertices.push_back(v);
      }
      if (c.vertices.empty()) return nothing();
      c.x = c.y = 0;
      c.view = {};
      return;
    }
  }
}

void SdlCanvas::begin_frame() {
  Impl& m = *impl_;
  // A frame being drawn is drawn whole: the budget is for getting it ready
  // (as_drawn, ready), which left out nothing, or it would not be drawn.
  end_budget();
  m.apply_port();
  // Clearing ignores the viewport, so the letterbox bars are cleared too.
  // (Clearing ignores the blend mode, so the last one is kept.)
  m.draw_with(kBlack, 255, static_cast<SDL_BlendMode>(m.draw_blend));
  SDL_RenderClear(m.renderer);
}

void SdlCanvas::end_frame() {}

void SdlCanvas::sprite(Spr s, double frame, double x, double y, double xscale, double yscale,
                       double angle, Colour tint, double alpha) {
  Impl& m = *impl_;
  const auto [sh, src] = m.frame(s, frame);
  if (!sh || alpha8(alpha) == 0 || xscale == 0 || yscale == 0) return;
  const auto [ox, oy, dx, dy, dw, dh] =
      sprite_box(m.assets.sprite(s), x, y, xscale, yscale, view(), m.scale);
  const bool turned = std::fmod(angle, 360.0) != 0;
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (!turned) {
    const SDL_FRect dst = snapped(dx, dy, dx + dw, dy + dh);
    if (m.unseen(dst)) return;
    modulate(sh->texture, sh->mods, tint, alpha, sh->opaque);
    if (flip == 0)
      SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
    else
      SDL_RenderCopyExF(m.renderer, sh->texture, &src, &dst, 0, nullptr,
                        static_cast<SDL_RendererFlip>(flip));
    return;
  }
  // Turned about its origin, it stays within the circle through its farthest corner.
  const double reach = std::hypot(std::max(ox, dw - ox), std::max(oy, dh - oy));
  if (m.unseen(dx + ox - reach, dy + oy - reach, 2 * reach, 2 * reach)) return;
  modulate(sh->texture, sh->mods, tint, alpha, false);
  const SDL_FRect dst{static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dw),
                      static_cast<float>(dh)};
  const SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
  SDL_RenderCopyExF(m.renderer, sh->texture, &src, &dst, -angle, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::sprite_tiled(Spr s, double frame, double x, double y) {
  Impl& m = *impl_;
  const auto [sh, src] = m.frame(s, frame);
  if (!sh) return;
  const SpriteInfo& info = m.assets.sprite(s);
  modulate(sh->texture, sh->mods, kPureWhite, 1, sh->opaque);
  const double left = view().x, top = view().y;
  const double x0 = x + std::floor((left - x) / info.w) * info.w;
  const double y0 = y + std::floor((top - y) / info.h) * info.h;
  for (double ty = y0; ty < top + m.view_h; ty += info.h)
    for (double tx = x0; tx < left + m.view_w; tx += info.w) {
      const SDL_FRect dst = snapped((tx - left) * m.scale, (ty - top) * m.scale,
                                    (tx + info.w - left) * m.scale, (ty + info.h - top) * m.scale);
      SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
    }
}

void SdlCanvas::sprite_part(Spr s, double frame, double left, double top, double w, double h,
                            double x, double y, double xscale, double yscale, Colour tint,
                            double alpha) {
  Impl& m = *impl_;
  const auto [sh, f] = m.frame(s, frame);
  if (!sh || alpha8(alpha) == 0 || xscale == 0 || yscale == 0) return;
  SDL_Rect src;
  SDL_FRect dst;
  if (!part_place(m.assets.sprite(s), f, left, top, w, h, x, y, xscale, yscale, view(), m.scale,
                  src, dst) ||
      m.unseen(dst))
    return;
  modulate(sh->texture, sh->mods, tint, alpha, sh->opaque);
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0)
    SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
  else
    SDL_RenderCopyExF(m.renderer, sh->texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour c, double alpha) {
  Impl& m = *impl_;
  const std::uint8_t a = alpha8(alpha);
  if (a == 0) return;  // invisible
  const SDL_FRect r = rect_box(x1, y1, x2, y2, view(), m.scale);
  if (r.w <= 0 || r.h <= 0 || m.unseen(r)) return;
  if (a != 255) {
    const int w = static_cast<int>(r.w), h = static_cast<int>(r.h);
    if (Impl::Layer* l = m.layer(c, w, h)) {
      if (l->alpha != a) SDL_SetTextureAlphaMod(l->texture, a);
      l->alpha = a;
      const SDL_Rect src{0, 0, w, h};  // the same size: copied, not scaled
      SDL_RenderCopyF(m.renderer, l->texture, &src, &r);
      return;
    }
  }
  m.draw_with(c, a, m.fill_blend(a));
  SDL_RenderFillRectF(m.renderer, &r);
}

void SdlCanvas::round_rect(double x1, double y1, double x2, double y2, double radius, Colour c,
                           double alpha) {
  Impl& m = *impl_;
  if (alpha8(alpha) == 0) return;  // invisible
  const double l = (std::min(x1, x2) - view().x) * m.scale;
  const double t = (std::min(y1, y2) - view().y) * m.scale;
  const double w = std::fabs(x2 - x1) * m.scale, h = std::fabs(y2 - y1) * m.scale;
  const double r = std::clamp(radius * m.scale, 0.0, std::min(w, h) / 2);
  if (m.unseen(l, t, w, h)) return;
  if (r < 0.5) {
    rect(x1, y1, x2, y2, c, alpha);
    return;
  }
  const SDL_Color col{c.r, c.g, c.b, alpha8(alpha)};
  m.draw_with(c, col.a, m.fill_blend(col.a));
  const double cx[4] = {l + w - r, l + r, l + r, l + w - r};
  const double cy[4] = {t + h - r, t + h - r, t + r, t + r};
  const int seg = std::clamp(static_cast<int>(r / 2), 3, 16);
  if (col.a != 255) {
    // Translucent: one fan from the centre over the whole outline, so that no
    // pixel is blended twice (the shape is convex, so a fan covers it exactly).
    std::vector<SDL_FPoint>& ring = m.ring;
    ring.clear();
    for (int q = 0; q < 4; ++q)
      for (int i = 0; i <= seg; ++i) {
        const double a = (q * 90.0 + 90.0 * i / seg) * kPi / 180.0;
        ring.push_back({static_cast<float>(cx[q] + r * std::cos(a)),
                        static_cast<float>(cy[q] + r * std::sin(a))});
      }
    std::vector<SDL_Vertex>& fan = m.geometry;
    fan.clear();
    const SDL_FPoint mid{static_cast<float>(l + w / 2), static_cast<float>(t + h / 2)};
    for (std::size_t i = 0; i < ring.size(); ++i) {
      fan.push_back({mid, col, {0, 0}});
      fan.push_back({ring[i], col, {0, 0}});
      fan.push_back({ring[(i + 1) % ring.size()], col, {0, 0}});
    }
    SDL_RenderGeometry(m.renderer, nullptr, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
    return;
  }
  // Opaque: the straight body as three rectangles covering the pixels whose
  // centres lie inside it, and only the corners as triangles. The side pieces
  // reach one row into each corner, as the rasteriser may leave the row on a
  // corner's straight edge out; painting it twice changes nothing when opaque.
  const auto cover = [](double v) { return std::ceil(v - 0.5); };
  const double L = cover(l), R = cover(l + w), T = cover(t), B = cover(t + h);
  const double Li = cover(l + r), Ri = cover(l + w - r);
  const double Ti = std::max(T, cover(t + r) - 1), Bi = std::min(B, cover(t + h - r) + 1);
  const SDL_FRect body[3] = {{static_cast<float>(Li), static_cast<float>(T),
                              static_cast<float>(Ri - Li), static_cast<float>(B - T)},
                             {static_cast<float>(L), static_cast<float>(Ti),
                              static_cast<float>(Li - L), static_cast<float>(Bi - Ti)},
                             {static_cast<float>(Ri), static_cast<float>(Ti),
                              static_cast<float>(R - Ri), static_cast<float>(Bi - Ti)}};
  for (const SDL_FRect& b : body)
    if (b.w > 0 && b.h > 0 && !m.unseen(b)) SDL_RenderFillRectF(m.renderer, &b);
  // Each corner a fan from its arc's centre over the quarter arc.
  std::vector<SDL_Vertex>& v = m.geometry;
  v.clear();
  for (int q = 0; q < 4; ++q) {
    const SDL_FPoint centre{static_cast<float>(cx[q]), static_cast<float>(cy[q])};
    SDL_FPoint prev{};
    for (int i = 0; i <= seg; ++i) {
      const double a = (q * 90.0 + 90.0 * i / seg) * kPi / 180.0;
      const SDL_FPoint p{static_cast<float>(cx[q] + r * std::cos(a)),
                         static_cast<float>(cy[q] + r * std::sin(a))};
      if (i > 0) {
        v.push_back({centre, col, {0, 0}});
        v.push_back({prev, col, {0, 0}});
        v.push_back({p, col, {0, 0}});
      }
      prev = p;
    }
  }
  SDL_RenderGeometry(m.renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlCanvas::text(double x, double y, const std::string& str, double xscale, double yscale,
                     double angle, double line_sep, double wrap_width) {
  Impl& m = *impl_;
  const TextStyle& st = style();
  if (!m.glyphs().font(st.font) || alpha8(st.alpha) == 0 || xscale == 0 || yscale == 0 ||
      str.empty())
    return;
  const std::vector<std::string>& ls = m.layout(st.font, str, wrap_width);
  const double lh = m.line_height(st.font, line_sep);
  const double ox = (x - view().x) * m.scale, oy = (y - view().y) * m.scale;
  if (plain(xscale, yscale, angle)) {
    m.placed.clear();
    m.place(st, ls, lh, ox, oy, m.placed);
    if (!m.dry) m.draw_lines(m.placed, st.colour, st.alpha);
    return;
  }
  const double top0 = m.block_top(st, ls.size(), lh);
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  for (std::size_t i = 0; i < ls.size(); ++i) {
    if (ls[i].empty()) continue;
    const LineTexture& lt = m.line(st.font, ls[i]);
    if (!lt.texture || m.dry) continue;
    // The line's box in unscaled view pixels relative to (x, y), then scaled.
    const double lw = lt.w / m.scale, lhh = lt.h / m.scale;
    const double lx = st.halign == HAlign::Left ? 0 : st.halign == HAlign::Center ? -lw / 2 : -lw;
    const double ly = top0 + lh * static_cast<double>(i);
    const double ax = std::min(lx * xscale, (lx + lw) * xscale);
    const double ay = std::min(ly * yscale, (ly + lhh) * yscale);
    modulate(lt, st.colour, st.alpha);
    const SDL_FRect dst{
        static_cast<float>(ox + ax * m.scale), static_cast<float>(oy + ay * m.scale),
        static_cast<float>(lt.w * std::fabs(xscale)), static_cast<float>(lt.h * std::fabs(yscale))};
    // Rotating each line about the block's anchor turns the block as a whole.
    const SDL_FPoint centre{static_cast<float>(-ax * m.scale), static_cast<float>(-ay * m.scale)};
    SDL_RenderCopyExF(m.renderer, lt.texture, nullptr, &dst, -angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

namespace {
// The copies of an outline reach r on both axes, corners included: their
// radius, else 0 (a drop shadow, say).
double outline_radius(const std::vector<TextOffset>& offsets) {
  double r = 0;
  for (const TextOffset& o : offsets) r = std::max({r, std::fabs(o.dx), std::fabs(o.dy)});
  if (!(r > 0)) return 0;
  for (const double cx : {-r, r})
    for (const double cy : {-r, r})
      if (std::none_of(offsets.begin(), offsets.end(),
                       [&](const TextOffset& o) { return o.dx == cx && o.dy == cy; }))
        return 0;
  return r;
}
}  // namespace

// An outline drawn as SDL_ttf strokes it: closed round every glyph, as wide as
// the copies reach, where copies leave gaps beside thin round strokes. The
// text on top keeps its place and size.
bool SdlCanvas::outlined_text(double x, double y, const std::string& str, Colour shadow,
                              double radius, double line_sep, double wrap_width) {
  Impl& m = *impl_;
  const TextStyle& st = style();
  const int px = std::max(1, static_cast<int>(std::lround(radius * m.scale)));
  if (!m.glyphs().outlined(st.font, px)) return false;
  const std::vector<std::string>& ls = m.layout(st.font, str, wrap_width);
  const double lh = m.line_height(st.font, line_sep);
  // The text as plain text() would place it, and a ring round each line.
  std::vector<Placed>& body = m.body;
  body.clear();
  m.place(st, ls, lh, (x - view().x) * m.scale, (y - view().y) * m.scale, body);
  std::vector<Placed>& rings = m.rings;
  rings.clear();
  for (const Placed& b : body) {
    const LineTexture& ring = m.outline_line(st.font, ls[b.line], px);
    if (ring.texture) rings.push_back({&ring, b.x - px, b.y - px, b.line});
  }
  if (rings.empty()) return false;
  // One block of one colour, so that lines whose outlines meet do not add up.
  std::string& key = m.block_key;
  key.assign(1, 'O');
  append_raw(key, px);
  key += static_cast<char>('A' + idx(st.font));
  for (std::uint8_t v : {shadow.r, shadow.g, shadow.b}) key += static_cast<char>(v);
  append_raw(key, wrap_width);
  int bx = 0, by = 0;
  const LineTexture* block = &m.merged_block(rings, shadow, str, key, bx, by);
  if (block->texture && !m.dry) {
    if (!m.unseen(bx, by, block->w, block->h)) {
      modulate(*block, kPureWhite, st.alpha);
      const SDL_Rect dst{bx, by, block->w, block->h};
      SDL_RenderCopy(m.renderer, block->texture, nullptr, &dst);
    }
  } else if (!m.dry) {  // no target textures here: line by line
    m.draw_lines(rings, shadow, st.alpha);
  }
  if (!m.dry) m.draw_lines(body, st.colour, st.alpha);
  return true;
}

void SdlCanvas::text_shadowed(double x, double y, const std::string& str, Colour shadow,
                              const std::vector<TextOffset>& offsets, double xscale, double yscale,
                              double line_sep, double wrap_width) {
  Impl& m = *impl_;
  const TextStyle& st = style();
  // A block being scaled (the title's pulse) changes every frame: no use caching it.
  if (!plain(xscale, yscale, 0) || offsets.size() < 2) {
    Draw::text_shadowed(x, y, str, shadow, offsets, xscale, yscale, line_sep, wrap_width);
    return;
  }
  if (!m.glyphs().font(st.font) || alpha8(st.alpha) == 0 || str.empty()) return;
  if (const double r = outline_radius(offsets);
      r > 0 && outlined_text(x, y, str, shadow, r, line_sep, wrap_width))
    return;
  const std::vector<std::string>& ls = m.layout(st.font, str, wrap_width);
  const double lh = m.line_height(st.font, line_sep);
  // The copies are one colour, so they merge into one texture of that colour
  // whose opacity is their union; the text on top is drawn as usual. (Merging
  // the text in as well would tint its antialiased edges with the shadow.)
  std::vector<Placed>& placed = m.block_placed;
  placed.clear();
  for (const TextOffset& o : offsets)
    m.place(st, ls, lh, (x + o.dx - view().x) * m.scale, (y + o.dy - view().y) * m.scale, placed);
  if (placed.empty()) return;
  // Keyed by what the block holds: the lines and where each copy of them lands.
  std::string& key = m.block_key;
  key.assign(1, static_cast<char>('A' + idx(st.font)));
  for (std::uint8_t v : {shadow.r, shadow.g, shadow.b}) key += static_cast<char>(v);
  append_raw(key, wrap_width);
  int bx = 0, by = 0;
  const LineTexture* block = &m.merged_block(placed, shadow, str, key, bx, by);
  if (!block->texture) {  // no target textures here: copy by copy
    Draw::text_shadowed(x, y, str, shadow, offsets, xscale, yscale, line_sep, wrap_width);
    return;
  }
  if (m.dry) {
    text(x, y, str, 1, 1, 0, line_sep, wrap_width);
    return;
  }
  if (!m.unseen(bx, by, block->w, block->h)) {
    modulate(*block, kPureWhite, st.alpha);
    const SDL_Rect dst{bx, by, block->w, block->h};
    SDL_RenderCopy(m.renderer, block->texture, nullptr, &dst);
  }
  text(x, y, str, 1, 1, 0, line_sep, wrap_width);
}

void SdlCanvas::strip(Spr s, double frame, const std::vector<StripVertex>& vertices, bool repeat) {
  Impl& m = *impl_;
  const auto [sh, f] = m.frame(s, frame);
  if (!sh || vertices.size() < 3) return;
  std::vector<StripVertex>& tris = m.strip_tris;
  strip_geometry(vertices, repeat, tris, m.indices);
  std::vector<SDL_Vertex>& v = m.geometry;
  v.clear();
  v.reserve(tris.size());
  const double tw = std::max(1, sh->w), th = std::max(1, sh->h);
  for (const StripVertex& p : tris)
    v.push_back(
        {{static_cast<float>((p.x - view().x) * m.scale),
          static_cast<float>((p.y - view().y) * m.scale)},
         {p.colour.r, p.colour.g, p.colour.b, alpha8(p.alpha)},
         {static_cast<float>((f.x + p.u * f.w) / tw), static_cast<float>((f.y + p.v * f.h) / th)}});
  if (v.empty()) return;
  float x0 = v[0].position.x, y0 = v[0].position.y, x1 = x0, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
  }
  if (m.unseen(x0, y0, x1 - x0, y1 - y0)) return;
  modulate(sh->texture, sh->mods, kPureWhite, 1);
  SDL_RenderGeometry(m.renderer, sh->texture, v.data(), static_cast<int>(v.size()),
                     m.indices.empty() ? nullptr : m.indices.data(),
                     static_cast<int>(m.indices.size()));
}

double SdlCanvas::text_width(const std::string& str) {
  const FontMetrics& fm = *impl_->layout_fonts;
  const Font f = style().font;
  if (str.find('#') == std::string::npos) return fm.width(f, str);
  double widest = 0;
  for (const std::string& line : impl_->layout(f, str, -1))
    widest = std::max(widest, fm.width(f, line));
  return widest;
}

}  // namespace zl
