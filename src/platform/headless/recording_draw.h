#pragma once
// A Draw that keeps the calls of the current frame, so tests can check what was
// drawn where, and so a frame can be replayed onto a real canvas for a PNG.
#include <functional>
#include <string>
#include <vector>

#include "platform/draw.h"

namespace zl {

struct DrawCall {
  enum class Kind { Sprite, Tiled, Part, Rect, RoundRect, Text, Strip } kind;
  Spr sprite = Spr::sPlayer;
  double frame = 0, x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
  double left = 0, top = 0, w = 0, h = 0;  // part of a frame; rect corners in x,y,w=x2,h=y2
  double radius = 0, line_sep = -1, wrap_width = -1;
  Colour colour;
  double alpha = 1;
  std::string text;
  TextStyle style;  // for text
  Rect view;
  bool repeat = false;
  std::vector<StripVertex> vertices;
  // On the first text call of a text_shadowed block: the number of calls in it
  // (the copies, then the text itself); 0 elsewhere.
  std::size_t group = 0;
  friend bool operator==(const DrawCall&, const DrawCall&) = default;
};

class RecordingDraw : public Draw {
 public:
  using Measure = std::function<double(Font, const std::string&)>;
  explicit RecordingDraw(Measure measure) : measure_(std::move(measure)) {}

  const std::vector<DrawCall>& calls() const { return calls_; }
  // Draws the recorded frame again onto another canvas.
  void replay(Draw& target) const { replay_calls(calls_, target); }
  static void replay_calls(const std::vector<DrawCall>& calls, Draw& target);
  // Replays the text call at i, a text_shadowed block whole; returns the calls it took.
  static std::size_t replay_text(const std::vector<DrawCall>& calls, std::size_t i, Draw& target);

  void begin_frame() override;
  void end_frame() override {}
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
  // Recorded as its single text calls, marked as one block for replay.
  void text_shadowed(double x, double y, const std::string& text, Colour shadow,
                     const std::vector<TextOffset>& offsets, double xscale, double yscale,
                     double line_sep, double wrap_width) override;
  double text_width(const std::string& text) override;

 protected:
  // Trades the recorded calls for others (a subclass keeping a frame takes
  // its buffers rather than copying them).
  void swap_calls(std::vector<DrawCall>& other) { calls_.swap(other); }

 private:
  DrawCall& add(DrawCall::Kind k);
  Measure measure_;
  std::vector<DrawCall> calls_;
  // Last frame's calls, kept with their text and vertex buffers, so that
  // recording a frame like the last one allocates nothing.
  std::vector<DrawCall> spare_;
};

}  // namespace zl
