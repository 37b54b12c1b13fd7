#include "platform/sdl/sdl_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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
};

std::uint8_t alpha8(double a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0, 1.0) * 255.0));
}

// Sheets without an alpha channel skip blending when drawn solid and
// unrotated: the software renderer then copies instead of blending per pixel
// (a rotated copy has transparent corners, so it always blends).
void modulate(SDL_Texture* t, Colour c, double alpha, bool opaque = false) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  const std::uint8_t a = alpha8(alpha);
  SDL_SetTextureAlphaMod(t, a);
  SDL_SetTextureBlendMode(t, opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Frame index floored and wrapped into [0, frames).
int wrap_frame(double frame, int frames) {
  if (!std::isfinite(frame) || frames <= 1) return 0;
  double m = std::fmod(std::floor(frame), frames);
  if (m < 0) m += frames;
  return std::clamp(static_cast<int>(m), 0, frames - 1);
}

SDL_Rect frame_rect(const SpriteInfo& info, double frame) {
  const int i = wrap_frame(frame, info.frames);
  const int cols = std::max(1, info.cols);
  return {(i % cols) * info.w, (i / cols) * info.h, info.w, info.h};
}

bool plain(double xscale, double yscale, double angle) {
  return xscale == 1 && yscale == 1 && std::fmod(angle, 360.0) == 0;
}

}  // namespace

struct SdlCanvas::Impl {
  SDL_Renderer* renderer = nullptr;
  const AssetTable& assets;
  int view_w = 0, view_h = 0;
  double scale = 1;
  SDL_Texture* target = nullptr;
  int target_w = 0, target_h = 0;
  std::unique_ptr<FontMetrics> fonts;
  std::unique_ptr<TextCache> text;
  std::array<Sheet, idx(Spr::Count)> sheets{};
  // Only set for offscreen canvases, which own their renderer.
  SDL_Renderer* own_renderer = nullptr;
  SDL_Surface* own_surface = nullptr;

  Impl(SDL_Renderer* r, const AssetTable& a, int w, int h)
      : renderer(r), assets(a), view_w(std::max(1, w)), view_h(std::max(1, h)) {}

  void rebuild(double new_scale) {
    scale = new_scale > 0 ? new_scale : 1;
    if (target) SDL_DestroyTexture(target);
    target_w = std::max(1, static_cast<int>(std::lround(view_w * scale)));
    target_h = std::max(1, static_cast<int>(std::lround(view_h * scale)));
    target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               target_w, target_h);
    if (target) {
      SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
      // A fresh texture holds garbage; a frame drawn without begin_frame
      // should still start from black.
      SDL_Texture* old = SDL_GetRenderTarget(renderer);
      SDL_SetRenderTarget(renderer, target);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      SDL_SetRenderTarget(renderer, old);
    } else {
      std::fprintf(stderr, "zindaloo: cannot create the frame texture: %s\n", SDL_GetError());
    }
    if (text) text->clear();
    fonts.reset();  // one TTF reference at a time is enough
    fonts = std::make_unique<FontMetrics>(assets, scale);
    if (!text) text = std::make_unique<TextCache>(renderer);
  }

  Sheet* sheet(Spr s) {
    const SpriteInfo& info = assets.sprite(s);
    if (info.w <= 0 || info.h <= 0 || info.frames <= 0) return nullptr;
    Sheet& sh = sheets[idx(s)];
    if (!sh.tried) {
      sh.tried = true;
      const std::string path = assets.dir() + "/" + info.file;
      sh.texture = info.file.empty() ? nullptr : IMG_LoadTexture(renderer, path.c_str());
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

  // Drawing always lands in the frame texture, also between end_frame and
  // the next begin_frame (e.g. a recorded frame replayed for a screenshot).
  void bind() {
    if (SDL_GetRenderTarget(renderer) != target) SDL_SetRenderTarget(renderer, target);
  }

  void release() {
    text.reset();
    fonts.reset();
    for (Sheet& sh : sheets)
      if (sh.texture) SDL_DestroyTexture(sh.texture);
    sheets = {};
    if (target) SDL_DestroyTexture(target);
    target = nullptr;
  }
};

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, const AssetTable& assets, int view_w, int view_h,
                     double pixel_scale)
    : impl_(std::make_unique<Impl>(renderer, assets, view_w, view_h)) {
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  impl_->rebuild(pixel_scale);
}

SdlCanvas::~SdlCanvas() {
  impl_->release();
  if (impl_->own_renderer) SDL_DestroyRenderer(impl_->own_renderer);
  if (impl_->own_surface) SDL_FreeSurface(impl_->own_surface);
}

std::unique_ptr<SdlCanvas> SdlCanvas::offscreen(const AssetTable& assets, int w, int h) {
  // SDL would try to allocate any size asked for; past this the machine runs out first.
  constexpr long kMaxPixels = 1L << 26;
  if (static_cast<long>(std::max(1, w)) * std::max(1, h) > kMaxPixels) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    std::fprintf(stderr, "zindaloo: no software renderer: %s\n", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto canvas = std::make_unique<SdlCanvas>(renderer, assets, w, h, 1.0);
  canvas->impl_->own_renderer = renderer;
  canvas->impl_->own_surface = surface;
  return canvas;
}

void SdlCanvas::set_pixel_scale(double scale) {
  if (scale > 0 && std::fabs(scale - impl_->scale) > 1e-6) impl_->rebuild(scale);
}

SDL_Texture* SdlCanvas::target() const {
  return impl_->target;
}

bool SdlCanvas::save_png(const std::string& path) {
  Impl& m = *impl_;
  if (!m.target) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, m.target_w, m.target_h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_Texture* old = SDL_GetRenderTarget(m.renderer);
  bool ok =
      SDL_SetRenderTarget(m.renderer, m.target) == 0 &&
      SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  SDL_SetRenderTarget(m.renderer, old);
  ok = ok && IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

void SdlCanvas::begin_frame() {
  SDL_SetRenderTarget(impl_->renderer, impl_->target);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
}

void SdlCanvas::end_frame() {
  SDL_SetRenderTarget(impl_->renderer, nullptr);
}

void SdlCanvas::sprite(Spr s, double frame, double x, double y, double xscale, double yscale,
                       double angle, Colour tint, double alpha) {
  Impl& m = *impl_;
  m.bind();
  Sheet* sh = m.sheet(s);
  if (!sh || alpha8(alpha) == 0 || xscale == 0 || yscale == 0) return;
  const SpriteInfo& info = m.assets.sprite(s);
  const SDL_Rect src = frame_rect(info, frame);
  const double ax = std::fabs(xscale), ay = std::fabs(yscale);
  // A mirrored frame is flipped inside its rectangle, so the origin moves to
  // the other side of it.
  const double ox = (xscale < 0 ? info.w - info.xorig : info.xorig) * ax * m.scale;
  const double oy = (yscale < 0 ? info.h - info.yorig : info.yorig) * ay * m.scale;
  double dx = (x - view().x) * m.scale - ox, dy = (y - view().y) * m.scale - oy;
  modulate(sh->texture, tint, alpha, sh->opaque && std::fmod(angle, 360.0) == 0);
  if (plain(xscale, yscale, angle)) {
    const SDL_FRect dst{static_cast<float>(std::round(dx)), static_cast<float>(std::round(dy)),
                        static_cast<float>(info.w * m.scale), static_cast<float>(info.h * m.scale)};
    SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
    return;
  }
  const SDL_FRect dst{static_cast<float>(dx), static_cast<float>(dy),
                      static_cast<float>(info.w * ax * m.scale),
                      static_cast<float>(info.h * ay * m.scale)};
  const SDL_FPoint centre{static_cast<float>(ox), static_cast<float>(oy)};
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(m.renderer, sh->texture, &src, &dst, -angle, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::sprite_tiled(Spr s, double frame, double x, double y) {
  Impl& m = *impl_;
  m.bind();
  Sheet* sh = m.sheet(s);
  if (!sh) return;
  const SpriteInfo& info = m.assets.sprite(s);
  const SDL_Rect src = frame_rect(info, frame);
  modulate(sh->texture, kPureWhite, 1, sh->opaque);
  const double left = view().x, top = view().y;
  const double x0 = x + std::floor((left - x) / info.w) * info.w;
  const double y0 = y + std::floor((top - y) / info.h) * info.h;
  // Tile edges are rounded to whole target pixels so neighbours never leave seams.
  for (double ty = y0; ty < top + m.view_h; ty += info.h) {
    const double py0 = std::round((ty - top) * m.scale);
    const double py1 = std::round((ty + info.h - top) * m.scale);
    for (double tx = x0; tx < left + m.view_w; tx += info.w) {
      const double px0 = std::round((tx - left) * m.scale);
      const double px1 = std::round((tx + info.w - left) * m.scale);
      const SDL_FRect dst{static_cast<float>(px0), static_cast<float>(py0),
                          static_cast<float>(px1 - px0), static_cast<float>(py1 - py0)};
      SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
    }
  }
}

void SdlCanvas::sprite_part(Spr s, double frame, double left, double top, double w, double h,
                            double x, double y, double xscale, double yscale, Colour tint,
                            double alpha) {
  Impl& m = *impl_;
  m.bind();
  Sheet* sh = m.sheet(s);
  if (!sh || alpha8(alpha) == 0 || xscale == 0 || yscale == 0) return;
  const SpriteInfo& info = m.assets.sprite(s);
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
  if (w <= 0 || h <= 0) return;
  const SDL_Rect f = frame_rect(info, frame);
  const int sl = static_cast<int>(std::lround(left)), st = static_cast<int>(std::lround(top));
  const SDL_Rect src{f.x + sl, f.y + st, std::max(1, static_cast<int>(std::lround(w))),
                     std::max(1, static_cast<int>(std::lround(h)))};
  const double x1 = x + w * xscale, y1 = y + h * yscale;
  const SDL_FRect dst{static_cast<float>((std::min(x, x1) - view().x) * m.scale),
                      static_cast<float>((std::min(y, y1) - view().y) * m.scale),
                      static_cast<float>(std::fabs(x1 - x) * m.scale),
                      static_cast<float>(std::fabs(y1 - y) * m.scale)};
  modulate(sh->texture, tint, alpha, sh->opaque);
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  if (flip == 0)
    SDL_RenderCopyF(m.renderer, sh->texture, &src, &dst);
  else
    SDL_RenderCopyExF(m.renderer, sh->texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlCanvas::rect(double x1, double y1, double x2, double y2, Colour c, double alpha) {
  Impl& m = *impl_;
  m.bind();
  if (alpha8(alpha) == 0) return;  // invisible
  const double l = (std::min(x1, x2) - view().x) * m.scale;
  const double t = (std::min(y1, y2) - view().y) * m.scale;
  const SDL_FRect r{static_cast<float>(l), static_cast<float>(t),
                    static_cast<float>(std::fabs(x2 - x1) * m.scale),
                    static_cast<float>(std::fabs(y2 - y1) * m.scale)};
  const std::uint8_t a = alpha8(alpha);
  // Solid fills skip blending (much cheaper on the software renderer).
  SDL_SetRenderDrawBlendMode(m.renderer, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(m.renderer, c.r, c.g, c.b, a);
  SDL_RenderFillRectF(m.renderer, &r);
}

void SdlCanvas::round_rect(double x1, double y1, double x2, double y2, double radius, Colour c,
                           double alpha) {
  Impl& m = *impl_;
  m.bind();
  if (alpha8(alpha) == 0) return;  // invisible
  const double l = (std::min(x1, x2) - view().x) * m.scale;
  const double t = (std::min(y1, y2) - view().y) * m.scale;
  const double w = std::fabs(x2 - x1) * m.scale, h = std::fabs(y2 - y1) * m.scale;
  const double r = std::clamp(radius * m.scale, 0.0, std::min(w, h) / 2);
  if (r < 0.5) {
    rect(x1, y1, x2, y2, c, alpha);
    return;
  }
  // A fan from the centre over the outline: four quarter arcs joined by the
  // straight edges (the shape is convex, so a fan covers it exactly).
  const int seg = std::clamp(static_cast<int>(r / 2), 3, 16);
  const SDL_Color col{c.r, c.g, c.b, alpha8(alpha)};
  const double cx[4] = {l + w - r, l + r, l + r, l + w - r};
  const double cy[4] = {t + h - r, t + h - r, t + r, t + r};
  std::vector<SDL_FPoint> ring;
  ring.reserve(4 * (seg + 1));
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= seg; ++i) {
      const double a = (q * 90.0 + 90.0 * i / seg) * kPi / 180.0;
      ring.push_back({static_cast<float>(cx[q] + r * std::cos(a)),
                      static_cast<float>(cy[q] + r * std::sin(a))});
    }
  std::vector<SDL_Vertex> v;
  v.reserve(ring.size() * 3);
  const SDL_FPoint centre{static_cast<float>(l + w / 2), static_cast<float>(t + h / 2)};
  for (std::size_t i = 0; i < ring.size(); ++i) {
    v.push_back({centre, col, {0, 0}});
    v.push_back({ring[i], col, {0, 0}});
    v.push_back({ring[(i + 1) % ring.size()], col, {0, 0}});
  }
  SDL_SetRenderDrawBlendMode(m.renderer, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(m.renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlCanvas::text(double x, double y, const std::string& str, double xscale, double yscale,
                     double angle, double line_sep, double wrap_width) {
  Impl& m = *impl_;
  m.bind();
  const TextStyle& st = style();
  TTF_Font* ttf = m.fonts->font(st.font);
  if (!ttf || alpha8(st.alpha) == 0 || xscale == 0 || yscale == 0 || str.empty()) return;
  const FontMetrics& fm = *m.fonts;
  const std::vector<std::string> lines =
      layout_lines(str, wrap_width, [&](const std::string& s) { return fm.width(st.font, s); });
  const double lh = line_sep > 0 ? line_sep : fm.line_height(st.font);
  const double total = lh * static_cast<double>(lines.size());
  const double top0 = st.valign == VAlign::Top      ? 0
                      : st.valign == VAlign::Middle ? -total / 2
                                                    : -total;
  const double ox = (x - view().x) * m.scale, oy = (y - view().y) * m.scale;
  const bool straight = plain(xscale, yscale, angle);
  const int flip = (xscale < 0 ? SDL_FLIP_HORIZONTAL : 0) | (yscale < 0 ? SDL_FLIP_VERTICAL : 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const LineTexture& lt = m.text->get(st.font, ttf, lines[i]);
    if (!lt.texture) continue;
    // The line's box in unscaled view pixels relative to (x, y), then scaled.
    const double lw = lt.w / m.scale, lhh = lt.h / m.scale;
    const double lx = st.halign == HAlign::Left ? 0 : st.halign == HAlign::Center ? -lw / 2 : -lw;
    const double ly = top0 + lh * static_cast<double>(i);
    const double ax = std::min(lx * xscale, (lx + lw) * xscale);
    const double ay = std::min(ly * yscale, (ly + lhh) * yscale);
    modulate(lt.texture, st.colour, st.alpha);
    if (straight) {
      // Whole target pixels keep glyphs crisp.
      const SDL_FRect dst{static_cast<float>(std::round(ox + ax * m.scale)),
                          static_cast<float>(std::round(oy + ay * m.scale)),
                          static_cast<float>(lt.w), static_cast<float>(lt.h)};
      SDL_RenderCopyF(m.renderer, lt.texture, nullptr, &dst);
      continue;
    }
    const SDL_FRect dst{
        static_cast<float>(ox + ax * m.scale), static_cast<float>(oy + ay * m.scale),
        static_cast<float>(lt.w * std::fabs(xscale)), static_cast<float>(lt.h * std::fabs(yscale))};
    // Rotating each line about the block's anchor turns the block as a whole.
    const SDL_FPoint centre{static_cast<float>(-ax * m.scale), static_cast<float>(-ay * m.scale)};
    SDL_RenderCopyExF(m.renderer, lt.texture, nullptr, &dst, -angle, &centre,
                      static_cast<SDL_RendererFlip>(flip));
  }
}

void SdlCanvas::strip(Spr s, double frame, const std::vector<StripVertex>& vertices, bool repeat) {
  Impl& m = *impl_;
  m.bind();
  Sheet* sh = m.sheet(s);
  if (!sh || vertices.size() < 3) return;
  const SpriteInfo& info = m.assets.sprite(s);
  const SDL_Rect f = frame_rect(info, frame);
  const std::vector<StripVertex> tris = strip_triangles(vertices, repeat);
  std::vector<SDL_Vertex> v;
  v.reserve(tris.size());
  const double tw = std::max(1, sh->w), th = std::max(1, sh->h);
  for (const StripVertex& p : tris)
    v.push_back(
        {{static_cast<float>((p.x - view().x) * m.scale),
          static_cast<float>((p.y - view().y) * m.scale)},
         {p.colour.r, p.colour.g, p.colour.b, alpha8(p.alpha)},
         {static_cast<float>((f.x + p.u * f.w) / tw), static_cast<float>((f.y + p.v * f.h) / th)}});
  modulate(sh->texture, kPureWhite, 1);
  SDL_RenderGeometry(m.renderer, sh->texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

double SdlCanvas::text_width(const std::string& str) {
  const FontMetrics& fm = *impl_->fonts;
  const Font f = style().font;
  double widest = 0;
  for (const std::string& line :
       layout_lines(str, -1, [&](const std::string& s) { return fm.width(f, s); }))
    widest = std::max(widest, fm.width(f, line));
  return widest;
}

}  // namespace zl
