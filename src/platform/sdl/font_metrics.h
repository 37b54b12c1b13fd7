#pragma once
// Text measurement with SDL_ttf, shared by the window and headless backends.
#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/assets.h"

typedef struct _TTF_Font TTF_Font;

namespace zl {

class FontMetrics {
 public:
  // Opens every font of the table at its size times pixel_scale.
  FontMetrics(const AssetTable& assets, double pixel_scale = 1.0);
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  // In view pixels (already divided by the pixel scale).
  double width(Font f, const std::string& line) const;
  double line_height(Font f) const;
  TTF_Font* font(Font f) const { return fonts_[idx(f)]; }
  // The same font drawing only a closed outline `px` pixels wide round each
  // glyph (SDL_ttf's own stroke), opened on first use; null when it cannot be.
  TTF_Font* outlined(Font f, int px) const;
  double pixel_scale() const { return scale_; }

 private:
  std::array<TTF_Font*, idx(Font::Count)> fonts_{};
  std::array<std::string, idx(Font::Count)> files_;
  std::array<int, idx(Font::Count)> sizes_{};
  mutable std::map<std::pair<int, int>, TTF_Font*> outlined_;
  // Widths measured before, by the font's letter and the line; the key is
  // built in a buffer that keeps its size.
  mutable std::unordered_map<std::string, double> widths_;
  mutable std::string width_key_;
  double scale_ = 1;
};

}  // namespace zl
