#pragma once
// Number formatting and the shadowed text forms every screen uses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"

namespace zl {

// Digits grouped in threes with commas: 1234567 -> "1,234,567".
std::string commas(std::int64_t value);

// A drop shadow 4 px below; the few long explanatory texts instead get a full
// outline and are wrapped. Leaves the caller's colour as it was.
void draw_text_shadow(Draw& d, double x, double y, const std::string& text);
void draw_text_transformed_shadow(Draw& d, double x, double y, const std::string& text,
                                  double xscale, double yscale, double angle);
// Whether draw_text_shadow takes the outlined, wrapped form for a text.
bool is_long_text(const std::string& text);

// The copies of an outline or shadow: every offset on a grid of `step` pixels
// from (left, top) to (right, bottom), inclusive.
std::vector<TextOffset> offset_grid(int step, int left, int right, int top, int bottom);

// The first `max` characters of a text, and "..." when it had more; never
// cuts through a character.
std::string shortened(const std::string& text, std::size_t max);

// A locked shop row's name shortened to fit beside its lock; owned rows keep it.
std::string cutoff(Draw& d, double view_w, const std::string& name, bool unlocked);

}  // namespace zl
