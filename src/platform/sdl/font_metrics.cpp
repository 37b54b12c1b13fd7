#include "platform/sdl/font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zl {

FontMetrics::FontMetrics(const AssetTable& assets, double pixel_scale)
    : scale_(pixel_scale > 0 ? pixel_scale : 1.0) {
  // TTF_Init counts its callers, so every instance takes and gives back one
  // reference; no video subsystem is involved.
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "zindaloo: TTF_Init failed: %s\n", TTF_GetError());
    return;
  }
  for (int i = 0; i < idx(Font::Count); ++i) {
    const FontInfo& info = assets.font(static_cast<Font>(i));
    const int px = std::max(1, static_cast<int>(std::lround(info.size * scale_)));
    files_[i] = info.file;
    sizes_[i] = px;
    fonts_[i] = info.file.empty() ? nullptr : TTF_OpenFont(info.file.c_str(), px);
    if (!fonts_[i])
      std::fprintf(stderr, "zindaloo: cannot open font %s for %s: %s\n", info.file.c_str(),
                   std::string(kFontNames[i]).c_str(), TTF_GetError());
  }
}

FontMetrics::~FontMetrics() {
  if (!TTF_WasInit()) return;
  for (TTF_Font* f : fonts_)
    if (f) TTF_CloseFont(f);
  for (auto& [k, f] : outlined_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* FontMetrics::outlined(Font f, int px) const {
  const int i = idx(f);
  if (!fonts_[i] || px <= 0) return nullptr;
  auto [it, fresh] = outlined_.try_emplace({i, px}, nullptr);
  if (fresh) {
    // A font of its own: setting an outline empties the glyph cache it has.
    it->second = TTF_OpenFont(files_[i].c_str(), sizes_[i]);
    if (it->second) TTF_SetFontOutline(it->second, px);
  }
  return it->second;
}

double FontMetrics::width(Font f, const std::string& line) const {
  if (line.empty()) return 0;
  TTF_Font* font = fonts_[idx(f)];
  if (!font) return 0;
  // Shaping a line is dear, and the same lines are measured every frame.
  width_key_.assign(1, static_cast<char>('A' + idx(f)));
  width_key_ += line;
  if (auto it = widths_.find(width_key_); it != widths_.end()) return it->second;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  if (widths_.size() > 4096) widths_.clear();  // lines are few; this only bounds a leak
  return widths_[width_key_] = w / scale_;
}

double FontMetrics::line_height(Font f) const {
  TTF_Font* font = fonts_[idx(f)];
  if (!font) return 0;
  // The height of a rendered line, so that stacked line textures touch.
  return TTF_FontHeight(font) / scale_;
}

}  // namespace zl
