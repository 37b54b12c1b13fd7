/*
 * Records each draw call as a DrawCall, in call order, and plays such a list back onto another
 * Draw. The drawing methods go through add(), which hands out a reset record stamped with the
 * current view, reusing one of last frame's when there is one. begin_frame() sets the old records
 * aside for that, so it has to run before a new frame's drawing, or the two frames run together in
 * calls_.
 */
#include "platform/headless/recording_draw.h"

#include <algorithm>

#include "platform/text_layout.h"

namespace zl {

void RecordingDraw::begin_frame() {
  // Newest last, so that the next frame takes back the calls in their order.
  while (!calls_.empty()) {
    spare_.push_back(std::move(calls_.back()));
    calls_.pop_back();
  }
}

// The reference is good only until the next add(), since calls_ may then grow and move its
// records. Callers set just the fields their kind uses and leave the rest at the defaults.
DrawCall& RecordingDraw::add(DrawCall::Kind k) {
  if (spare_.empty()) {
    calls_.emplace_back();
  } else {
    calls_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    DrawCall& c = calls_.back();
    // Both buffers are moved out before the reset and put back after it, as assigning a fresh
    // DrawCall would give up their memory. The reset matters too: operator== compares every field,
    // so a radius left over from a round_rect would make two equal sprites differ.
    std::string text = std::move(c.text);
    std::vector<StripVertex> vertices = std::move(c.vertices);
    c = DrawCall{};
    text.clear();
    vertices.clear();
    c.text = std::move(text);
    c.vertices = std::move(vertices);
  }
  DrawCall& c = calls_.back();
  c.kind = k;
  c.view = view();
  return c;
}

void RecordingDraw::sprite(Spr s, double frame, double x, double y, double xscale, double yscale,
                           double angle, Colour tint, double alpha) {
  DrawCall& c = add(DrawCall::Kind::Sprite);
  c.sprite = s, c.frame = frame, c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale;
  c.angle = angle, c.colour = tint, c.alpha = alpha;
}

void RecordingDraw::sprite_tiled(Spr s, double frame, double x, double y) {
  DrawCall& c = add(DrawCall::Kind::Tiled);
  c.sprite = s, c.frame = frame, c.x = x, c.y = y;
}

void RecordingDraw::sprite_part(Spr s, double frame, double left, double top, double w, double h,
                                double x, double y, double xscale, double yscale, Colour tint,
                                double alpha) {
  DrawCall& c = add(DrawCall::Kind::Part);
  c.sprite = s, c.frame = frame, c.left = left, c.top = top, c.w = w, c.h = h;
  c.x = x, c.y = y, c.xscale = xscale, c.yscale = yscale, c.colour = tint, c.alpha = alpha;
}

void RecordingDraw::rect(double x1, double y1, double x2, double y2, Colour col, double alpha) {
  DrawCall& c = add(DrawCall::Kind::Rect);
  c.x = x1, c.y = y1, c.w = x2, c.h = y2, c.colour = col, c.alpha = alpha;
}

void RecordingDraw::round_rect(double x1, double y1, double x2, double y2, double radius,
                               Colour col, double alpha) {
  DrawCall& c = add(DrawCall::Kind::RoundRect);
  c.x = x1, c.y = y1, c.w = x2, c.h = y2, c.radius = radius, c.colour = col, c.alpha = alpha;
}

void RecordingDraw::text(double x, double y, const std::string& text, double xscale, double yscale,
                         double angle, double line_sep, double wrap_width) {
  DrawCall& c = add(DrawCall::Kind::Text);
  c.x = x, c.y = y, c.text = text, c.xscale = xscale, c.yscale = yscale, c.angle = angle;
  c.line_sep = line_sep, c.wrap_width = wrap_width, c.style = style();
  // replay_text() takes the shadow colour of a block from the colour of its first call, so it has
  // to be set here.
  c.colour = style().colour, c.alpha = style().alpha;
}

void RecordingDraw::strip(Spr s, double frame, const std::vector<StripVertex>& vertices,
                          bool repeat) {
  DrawCall& c = add(DrawCall::Kind::Strip);
  c.sprite = s, c.frame = frame, c.vertices = vertices, c.repeat = repeat;
}

void RecordingDraw::text_shadowed(double x, double y, const std::string& text, Colour shadow,
                                  const std::vector<TextOffset>& offsets, double xscale,
                                  double yscale, double line_sep, double wrap_width) {
  // An index, not a reference, because the text calls recorded by the base method can reallocate
  // calls_. With two offsets three calls are added, and the first gets group 3.
  const std::size_t first = calls_.size();
  Draw::text_shadowed(x, y, text, shadow, offsets, xscale, yscale, line_sep, wrap_width);
  calls_[first].group = calls_.size() - first;
}

double RecordingDraw::text_width(const std::string& text) {
  const Font f = style().font;
  // One line (the usual case, measured many times a frame) needs no layout.
  if (text.find('#') == std::string::npos) return measure_(f, text);
  double widest = 0;
  for (const auto& line :
       layout_lines(text, -1, [&](const std::string& l) { return measure_(f, l); }))
    widest = std::max(widest, measure_(f, line));
  return widest;
}

std::size_t RecordingDraw::replay_text(const std::vector<DrawCall>& list, std::size_t i, Draw& t) {
  const DrawCall& c = list[i];
  // The last call of the block is the text itself, and each earlier copy's distance from it gives
  // back the offset. For i = 4 and group = 3, own is list[6] and the offsets come from list[4] and
  // list[5]. A block cut short by the end of the list fails the bound and is replayed as single
  // calls.
  if (c.group > 0 && i + c.group <= list.size()) {
    const DrawCall& own = list[i + c.group - 1];
    std::vector<TextOffset> offsets;
    for (std::size_t j = i; j + 1 < i + c.group; ++j)
      offsets.push_back({list[j].x - own.x, list[j].y - own.y});
    t.set_style(own.style);
    t.text_shadowed(own.x, own.y, own.text, c.colour, offsets, own.xscale, own.yscale, own.line_sep,
                    own.wrap_width);
    return c.group;
  }
  t.set_style(c.style);
  t.text(c.x, c.y, c.text, c.xscale, c.yscale, c.angle, c.line_sep, c.wrap_width);
  return 1;
}

void RecordingDraw::replay_calls(const std::vector<DrawCall>& list, Draw& t) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DrawCall& c = list[i];
    t.set_view(c.view);
    switch (c.kind) {
      case DrawCall::Kind::Sprite:
        t.sprite(c.sprite, c.frame, c.x, c.y, c.xscale, c.yscale, c.angle, c.colour, c.alpha);
        break;
      case DrawCall::Kind::Tiled:
        t.sprite_tiled(c.sprite, c.frame, c.x, c.y);
        break;
      case DrawCall::Kind::Part:
        t.sprite_part(c.sprite, c.frame, c.left, c.top, c.w, c.h, c.x, c.y, c.xscale, c.yscale,
                      c.colour, c.alpha);
        break;
      case DrawCall::Kind::Rect:
        t.rect(c.x, c.y, c.w, c.h, c.colour, c.alpha);
        break;
      case DrawCall::Kind::RoundRect:
        t.round_rect(c.x, c.y, c.w, c.h, c.radius, c.colour, c.alpha);
        break;
      case DrawCall::Kind::Text:
        // The loop adds one more, so a block of 3 at i = 4 leaves i at 6 and goes on at 7; a
        // single call adds 0.
        i += replay_text(list, i, t) - 1;
        break;
      case DrawCall::Kind::Strip:
        t.strip(c.sprite, c.frame, c.vertices, c.repeat);
        break;
    }
  }
}

}  // namespace zl
