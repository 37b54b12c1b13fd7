#pragma once
// Draw on an SDL renderer: straight into the window, inside the letterbox
// rectangle (the port) at the scale that fits the view there, or into a
// surface on a software renderer for screenshots without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/headless/recording_draw.h"

struct SDL_Renderer;

namespace zl {

class SdlCanvas : public Draw {
 public:
  // port: where the view goes in the renderer's output, in output pixels.
  // scale: output pixels per view pixel (0: w / view width).
  struct Port {
    int x = 0, y = 0, w = 0, h = 0;
    double scale = 0;
  };
  SdlCanvas(SDL_Renderer* renderer, const AssetTable& assets, int view_w, int view_h, Port port);
  ~SdlCanvas() override;
  // What sheets without alpha become at load on this renderer: the window's
  // format if it takes it, else its first without alpha (UNKNOWN: kept as loaded).
  static std::uint32_t opaque_format(SDL_Renderer* renderer);

  // A canvas on a software renderer drawing into a surface of the view size
  // times scale; needs no window.
  static std::unique_ptr<SdlCanvas> offscreen(const AssetTable& assets, int w, int h,
                                              double scale = 1);

  // Moves the view to another part of the output (the window was resized).
  void set_port(Port port);
  // Writes what has been drawn inside the port so far as PNG.
  bool save_png(const std::string& path);
  // The lines a text breaks into in the current font, laid out in view pixels.
  std::vector<std::string> lines(const std::string& text, double wrap_width);
  // A budget for what is loaded on first use (sprite sheets, lines of text):
  // after the first load, none starts once SDL's performance counter passes
  // deadline. What is left out is loaded in a later frame. end_budget, and
  // begin_frame (a frame is drawn whole): no budget from now on.
  void begin_budget(std::uint64_t deadline);
  void end_budget();
  // Loads the sheets the calls draw from, within the budget: true when
  // nothing has been left out since the budget began or ended. Without a
  // budget it loads nothing (drawing loads it all) and is true.
  bool ready(const std::vector<DrawCall>& calls);
  // Rewrites a recorded call as this canvas will draw it (see DeferredDraw):
  // the frame index shown, snapped boxes in output pixels, where text lines land;
  // what lands wholly outside the port draws nothing.
  void as_drawn(DrawCall& call);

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
  void text_shadowed(double x, double y, const std::string& text, Colour shadow,
                     const std::vector<TextOffset>& offsets, double xscale, double yscale,
                     double line_sep, double wrap_width) override;
  void strip(Spr s, double frame, const std::vector<StripVertex>& vertices, bool repeat) override;
  double text_width(const std::string& text) override;

 private:
  struct Impl;
  // An outline `radius` view pixels wide round the text, then the text; false
  // when the fonts cannot stroke it (the caller draws copies instead).
  bool outlined_text(double x, double y, const std::string& text, Colour shadow, double radius,
                     double line_sep, double wrap_width);
  std::unique_ptr<Impl> impl_;
};

}  // namespace zl
