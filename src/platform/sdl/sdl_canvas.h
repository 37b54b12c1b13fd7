#pragma once
// Draw on an SDL renderer. Each frame is composed in a target texture of the
// view size times the pixel scale (so it stays sharp on HiDPI), which the
// window then shows letterboxed; the same code draws offscreen for screenshots.
#include <memory>
#include <string>

#include "platform/draw.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace zl {

class SdlCanvas : public Draw {
 public:
  SdlCanvas(SDL_Renderer* renderer, const AssetTable& assets, int view_w, int view_h,
            double pixel_scale);
  ~SdlCanvas() override;

  // A canvas on a software renderer drawing into a surface; needs no window.
  static std::unique_ptr<SdlCanvas> offscreen(const AssetTable& assets, int w, int h);

  void set_pixel_scale(double scale);  // re-creates the target and fonts
  SDL_Texture* target() const;
  // Writes the last composed frame as PNG.
  bool save_png(const std::string& path);

  void begin_frame() override;
  void end_frame() override;
  void sprite(Spr s, double frame, double x, double y, double xscale, double yscale, double angle,
              Colour tint, double alpha) override;
  void sprite_tiled(Spr s, double frame, double x, double y) override;
  void sprite_part(Spr s, double frame, double left, double top, double w, double h, double x,
                   double y, double xscale, double yscale, Colour tint, double alpha) override;
  void rect(double x1, double y1, double x2, double y2, Colour c, double alpha) override;
  void round_rect(double x1, double y1, double x2, double y2, double radius, Colour c,
                  double alpha) override;
  void text(double x, double y, const std::string& text, double xscale, double yscale, double angle,
            double line_sep, double wrap_width) override;
  void strip(Spr s, double frame, const std::vector<StripVertex>& vertices, bool repeat) override;
  double text_width(const std::string& text) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zl
