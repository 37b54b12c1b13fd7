#pragma once
// The drawing interface. Coordinates are scene pixels; the backend subtracts
// the view's top-left corner. Text uses the current font, colour, alpha and
// alignment, like the rest of the game expects.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/colour.h"
#include "platform/rect.h"

namespace zl {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct StripVertex {
  double x = 0, y = 0, u = 0, v = 0;
  Colour colour;
  double alpha = 1;
  friend bool operator==(const StripVertex&, const StripVertex&) = default;
};

struct TextOffset {
  double dx = 0, dy = 0;
};

struct TextStyle {
  Font font = Font::fntText;
  Colour colour = kPureWhite;
  double alpha = 1;
  HAlign halign = HAlign::Left;
  VAlign valign = VAlign::Top;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class Draw {
 public:
  virtual ~Draw() = default;

  // Current text state (set by the caller, read by text()).
  void set_font(Font f) { style_.font = f; }
  void set_colour(Colour c) { style_.colour = c; }
  void set_alpha(double a) { style_.alpha = a; }
  void set_halign(HAlign h) { style_.halign = h; }
  void set_valign(VAlign v) { style_.valign = v; }
  void set_style(const TextStyle& s) { style_ = s; }
  const TextStyle& style() const { return style_; }
  Colour colour() const { return style_.colour; }

  // The part of the scene that is shown this frame.
  void set_view(Rect v) { view_ = v; }
  const Rect& view() const { return view_; }

  virtual void begin_frame() = 0;
  virtual void end_frame() = 0;

  // A sprite frame placed by its origin. frame is floored and wrapped.
  virtual void sprite(Spr s, double frame, double x, double y, double xscale = 1, double yscale = 1,
                      double angle = 0, Colour tint = kPureWhite, double alpha = 1) = 0;
  // A frame repeated over the whole view, one tile's top-left at (x, y).
  virtual void sprite_tiled(Spr s, double frame, double x, double y) = 0;
  // Part of a frame (left, top, w, h in frame pixels), its top-left at (x, y).
  virtual void sprite_part(Spr s, double frame, double left, double top, double w, double h,
                           double x, double y, double xscale = 1, double yscale = 1,
                           Colour tint = kPureWhite, double alpha = 1) = 0;
  virtual void rect(double x1, double y1, double x2, double y2, Colour c, double alpha) = 0;
  virtual void round_rect(double x1, double y1, double x2, double y2, double radius, Colour c,
                          double alpha) = 0;
  // "#" breaks lines; wrap_width > 0 also breaks at spaces; line_sep > 0 sets the
  // distance between line tops (else the font's line height).
  virtual void text(double x, double y, const std::string& text, double xscale = 1,
                    double yscale = 1, double angle = 0, double line_sep = -1,
                    double wrap_width = -1) = 0;
  // Triangle strip textured with a sprite frame; u and v are fractions of it.
  virtual void strip(Spr s, double frame, const std::vector<StripVertex>& vertices,
                     bool repeat) = 0;

  // The text in colour `shadow` at each offset from (x, y), then in the current
  // colour at (x, y): an outline or drop shadow drawn as one block, so that a
  // backend can render it once and reuse it. The current colour is kept.
  virtual void text_shadowed(double x, double y, const std::string& text, Colour shadow,
                             const std::vector<TextOffset>& offsets, double xscale = 1,
                             double yscale = 1, double line_sep = -1, double wrap_width = -1) {
    const Colour own = colour();
    set_colour(shadow);
    for (const TextOffset& o : offsets)
      this->text(x + o.dx, y + o.dy, text, xscale, yscale, 0, line_sep, wrap_width);
    set_colour(own);
    this->text(x, y, text, xscale, yscale, 0, line_sep, wrap_width);
  }

  // Width in pixels of the widest line of a text in the current font.
  virtual double text_width(const std::string& text) = 0;

 private:
  TextStyle style_;
  Rect view_{0, 0, 640, 960};
};

}  // namespace zl
