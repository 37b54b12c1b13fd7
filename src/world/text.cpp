/*
 * Formats numbers, and draws or trims text for the screens. Shadowed drawing picks its form by
 * searching the text for key phrases. Both trimming paths share one test for UTF-8 continuation
 * bytes, so a character is kept or dropped whole.
 */
#include "world/text.h"

#include "platform/colour.h"
#include "platform/draw.h"

namespace zl {

namespace {
constexpr double kWrapWidth = 576, kLineSep = 32, kDrop = 4;
}

std::string commas(std::int64_t value) {
  // Through the unsigned magnitude: the lowest value has no positive twin.
  const std::uint64_t magnitude =
      value < 0 ? 0ULL - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  // Built by appending only: GCC 12 at -O3 takes "," + string&& for an overlapping copy.
  std::string out = value < 0 ? "-" : "";
  // The leading group takes one to three digits so that the rest splits into threes: 7 digits give
  // 6 % 3 + 1 = 1, and 6 digits give 3, so no comma comes first.
  const std::size_t first = (digits.size() - 1) % 3 + 1;
  out.append(digits, 0, first);
  for (std::size_t i = first; i < digits.size(); i += 3) out.append(1, ',').append(digits, i, 3);
  return out;
}

std::vector<TextOffset> offset_grid(int step, int left, int right, int top, int bottom) {
  std::vector<TextOffset> o;
  for (int dx = left; dx <= right; dx += step)
    for (int dy = top; dy <= bottom; dy += step)
      o.push_back({static_cast<double>(dx), static_cast<double>(dy)});
  return o;
}

// Matches by exact, case-sensitive phrase, so rewording a text can change how it is drawn.
bool is_long_text(const std::string& text) {
  for (const char* key : {"of 50", "sometimes", "coming soon"})
    if (text.find(key) != std::string::npos) return true;
  return false;
}

void draw_text_shadow(Draw& d, double x, double y, const std::string& text) {
  if (is_long_text(text)) {
    // Nine offsets, -4, 0 and 4 on each axis, built on the first call and reused.
    static const std::vector<TextOffset> outline = offset_grid(4, -4, 4, -4, 4);
    d.text_shadowed(x, y, text, kShadowGrey, outline, 1, 1, kLineSep, kWrapWidth);
  } else {
    d.text_shadowed(x, y, text, kShadowGrey, {{0, kDrop}});
  }
}

void draw_text_transformed_shadow(Draw& d, double x, double y, const std::string& text,
                                  double xscale, double yscale, double angle) {
  const Colour own = d.colour();
  d.set_colour(kShadowGrey);
  // The shadow goes first so the text covers it; the drop is neither scaled nor turned with the
  // text.
  d.text(x, y + kDrop, text, xscale, yscale, angle);
  d.set_colour(own);
  d.text(x, y, text, xscale, yscale, angle);
}

namespace {
bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
// Drops the last character, all its bytes.
void drop_last(std::string& s) {
  while (!s.empty() && continues_character(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}
}  // namespace

std::string shortened(const std::string& text, std::size_t max) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continues_character(text[i])) continue;
    // Tested only where a character starts: with a max of 3, "abcd" is cut at index 3, while "abc"
    // runs out first and is returned whole.
    if (count++ == max) return text.substr(0, i) + "...";
  }
  return text;
}

std::string cutoff(Draw& d, double view_w, const std::string& name, bool unlocked) {
  if (unlocked) return name;
  // A view 640 wide leaves 640 / 2 - 96 = 224 for the name.
  const double limit = view_w / 2 - 96;
  if (d.text_width(name) <= limit) return name;
  std::string s = name;
  while (!s.empty() && d.text_width(s) > limit) drop_last(s);
  return s + "...";
}

}  // namespace zl
