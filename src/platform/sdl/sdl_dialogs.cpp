/*
 * Shows a queue of panels (message, text entry, rating) over the view, with the front one taking
 * input until it is closed. push() adds a panel, draw() lays out the front one and leaves its
 * button rectangles in buttons_, and handle_event() tests the pointer against those, so a panel
 * must be drawn once before its buttons respond. Confirming or cancelling goes through close(),
 * which pops the panel, resets the shared pointer and caret state, and reports a text result to
 * sink_ or opens a rating's URL. Text is handled by UTF-8 code point throughout, for the length
 * limit, deletion, wrapping and scrolling.
 */
#include "platform/sdl/sdl_dialogs.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zl {

namespace {

constexpr Colour kPanel{236, 240, 241};
constexpr Colour kInk{64, 64, 64};
constexpr Colour kBlue{36, 160, 237};
constexpr Colour kGrey{160, 170, 172};
constexpr Colour kFieldEdge{189, 195, 199};
constexpr double kVeil = 0.45;
constexpr double kMargin = 24;  // between the panel and the view's edge
constexpr double kPad = 28;
constexpr double kGap = 20;
constexpr double kMaxPanelW = 520;
constexpr long kBlink = 30;  // draws per caret phase

// The string's code points, each as its UTF-8 bytes; broken sequences are
// dropped so a bad clipboard cannot leave half a character in the field.
std::vector<std::string> code_points(const std::string& s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: 0xE2 >> 4 is 0xE, so three bytes. A stray
    // continuation byte matches none of the patterns and gives 0.
    const std::size_t n = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
    // The length test comes first so that a sequence cut short at the end of the string is
    // rejected before its missing bytes are read.
    bool ok = n > 0 && i + n <= s.size();
    for (std::size_t k = 1; ok && k < n; ++k)
      ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!ok) {
      // Skips one byte, not n, so a good character right after a broken lead byte is still found.
      ++i;
      continue;
    }
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), which is one per character in
// well-formed UTF-8.
std::size_t char_count(const std::string& s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Adds typed or pasted text to a field, up to the length limit.
void append(std::string& f, const std::string& utf8) {
  std::size_t n = char_count(f);
  for (const std::string& ch : code_points(utf8)) {
    if (n >= static_cast<std::size_t>(SdlDialogs::kMaxChars)) break;
    const auto c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) {
      // A pasted tab or line break becomes one space; other controls go.
      if (c != '\t' && c != '\n' && c != '\r') continue;
      // Runs of white space collapse here: "\r\n" gives one space, and a tab after a typed space
      // gives none. Skipped characters do not count towards the limit.
      if (!f.empty() && f.back() == ' ') continue;
      f += ' ';
    } else {
      f += ch;
    }
    ++n;
  }
}

// The canvas breaks lines at "#"; here it is an ordinary character, so a line
// is drawn in runs between them and each "#" is drawn by hand.
struct Writer {
  Draw& d;
  double em;

  // Shared by width() and line(), so measured and drawn widths agree; centring and the caret
  // position depend on that.
  double hash_w() const { return em * 0.66; }

  // Sums the runs between the "#" characters plus one hash_w() for each "#": "a#b" is width("a") +
  // 0.66 em + width("b"). It measures in the font currently set on d.
  double width(const std::string& s) const {
    double w = 0;
    std::size_t start = 0;
    while (true) {
      const std::size_t h = s.find('#', start);
      w += d.text_width(s.substr(start, h == std::string::npos ? h : h - start));
      if (h == std::string::npos) return w;
      w += hash_w();
      start = h + 1;
    }
  }

  // A line with its left end at x and its middle at y.
  void line(double x, double y, const std::string& s, double alpha = 1) const {
    d.set_halign(HAlign::Left);
    d.set_valign(VAlign::Middle);
    d.set_alpha(alpha);
    std::size_t start = 0;
    while (true) {
      const std::size_t h = s.find('#', start);
      const std::string run = s.substr(start, h == std::string::npos ? h : h - start);
      if (!run.empty()) d.text(x, y, run);
      x += d.text_width(run);
      if (h == std::string::npos) return;
      hash(x, y, alpha);
      x += hash_w();
      start = h + 1;
    }
  }

  // Two upright and two level bars, at 30% and 70% of the box. With em 20 the bars are 2 thick and
  // the box runs from x + 2 to x + 11.2, leaving a little space on both sides within hash_w().
  void hash(double x, double y, double alpha) const {
    const double t = std::max(1.5, em * 0.1);
    const double l = x + em * 0.1, r = x + hash_w() - em * 0.1;
    const double top = y - em * 0.36, bot = y + em * 0.3;
    const Colour c = d.colour();
    for (double f : {0.3, 0.7}) {
      const double vx = l + (r - l) * f;
      d.rect(vx - t / 2, top, vx + t / 2, bot, c, alpha);
      const double hy = top + (bot - top) * f;
      d.rect(l, hy - t / 2, r, hy + t / 2, c, alpha);
    }
  }

  // Greedy word wrap; "\n" breaks, and a word too long for a line is broken
  // between characters rather than left sticking out of the panel.
  std::vector<std::string> wrap(const std::string& text, double max_w) const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
      const std::size_t nl = text.find('\n', start);
      const std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
      std::string line;
      std::size_t ws = 0;
      while (true) {
        const std::size_t sp = para.find(' ', ws);
        const std::string word = para.substr(ws, sp == std::string::npos ? sp : sp - ws);
        // A space is put back between words only when the line already has text, so spaces at the
        // start of a line vanish while double spaces inside it survive.
        const std::string cand = line.empty() ? word : line + ' ' + word;
        if (width(cand) <= max_w) {
          line = cand;
        } else {
          if (!line.empty()) out.push_back(std::move(line));
          // A moved-from string has no guaranteed content, so it is cleared before being used
          // again.
          line.clear();
          if (width(word) <= max_w) {
            line = word;
          } else {
            // The last piece stays in line, so the following words continue after it. The
            // emptiness test lets a single character wider than max_w have a line to itself
            // instead of looping or adding blank lines.
            for (const std::string& ch : code_points(word)) {
              if (!line.empty() && width(line + ch) > max_w) {
                out.push_back(std::move(line));
                line.clear();
              }
              line += ch;
            }
          }
        }
        if (sp == std::string::npos) break;
        ws = sp + 1;
      }
      // Pushed even when empty: "a\n\nb" keeps its blank line and an empty text gives one empty
      // line. The result therefore has at least one line.
      out.push_back(line);
      if (nl == std::string::npos) return out;
      start = nl + 1;
    }
  }
};

void text_entry(bool on) {
  // Without video there is no keyboard to show (tests, headless runs).
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

// Right and bottom edges are excluded. The width test rejects a default Rect, which is how draw()
// marks a button that is not there.
bool inside(const Rect& r, double x, double y) {
  return r.w > 0 && x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

}  // namespace

SdlDialogs::SdlDialogs(int text_size, int caption_size)
    : text_size_(std::max(8, text_size)), caption_size_(std::max(8, caption_size)) {
  open_url_ = [](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
      std::fprintf(stderr, "zindaloo: cannot open %s: %s\n", url.c_str(), SDL_GetError());
  };
  clipboard_ = [] {
    std::string s;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return s;
    if (char* t = SDL_GetClipboardText()) {
      // SDL allocates the clipboard text, so it is copied and then released with SDL_free.
      s = t;
      SDL_free(t);
    }
    return s;
  };
}

int SdlDialogs::text_input(const std::string& prompt, const std::string& def) {
  return input(prompt, def, false);
}

int SdlDialogs::masked_input(const std::string& prompt, const std::string& def) {
  return input(prompt, def, true);
}

int SdlDialogs::input(const std::string& prompt, const std::string& def, bool masked) {
  Panel p;
  p.kind = Kind::Text;
  p.masked = masked;
  p.handle = next_handle_++;
  p.text = prompt;
  // The default goes through the same filter and limit as typing.
  append(p.field, def);
  // Read before the move below hands the panel to the queue. The same handle goes out with the
  // result in close().
  const int h = p.handle;
  push(std::move(p));
  return h;
}

void SdlDialogs::message(const std::string& text) {
  Panel p;
  p.text = text;
  push(std::move(p));
}

void SdlDialogs::rating(const std::string& text, const std::string& accept,
                        const std::string& decline, const std::string& url) {
  Panel p;
  p.kind = Kind::Rating;
  p.text = text;
  p.accept = accept;
  p.decline = decline;
  p.url = url;
  push(std::move(p));
}

void SdlDialogs::push(Panel p) {
  queue_.push_back(std::move(p));
  // Behind another panel the new one just waits; close() does this same set-up when it reaches the
  // front.
  if (queue_.size() > 1) return;
  // Until draw() has placed the new panel's buttons, hit() must not match rectangles left by the
  // previous one.
  laid_out_ = false;
  pressed_ = hover_ = -1;
  ticks_ = 0;
  if (queue_.front().kind == Kind::Text) text_entry(true);
}

std::string SdlDialogs::field() const {
  return open() && queue_.front().kind == Kind::Text ? queue_.front().field : std::string();
}

void SdlDialogs::insert(const std::string& utf8) {
  if (open() && queue_.front().kind == Kind::Text) append(queue_.front().field, utf8);
}

void SdlDialogs::close(bool confirmed) {
  if (!open()) return;
  // The panel is taken out and the state reset before sink_ or open_url_ runs, so a callback that
  // opens another dialog finds the queue already up to date.
  Panel p = std::move(queue_.front());
  queue_.pop_front();
  laid_out_ = false;
  pressed_ = hover_ = -1;
  ticks_ = 0;
  // Text input is switched only when the kind of front panel changes: two text panels in a row
  // keep it running, without a stop and start between them.
  const bool next_text = open() && queue_.front().kind == Kind::Text;
  if (p.kind == Kind::Text && !next_text) text_entry(false);
  if (p.kind != Kind::Text && next_text) text_entry(true);
  // A cancelled entry is still reported, with confirmed false and an empty string, so the holder
  // of the handle gets an answer either way.
  if (p.kind == Kind::Text && sink_)
    sink_({AsyncEvent::Kind::Dialog, p.handle, confirmed, confirmed ? p.field : std::string(), 0});
  if (p.kind == Kind::Rating && confirmed && !p.url.empty() && open_url_) open_url_(p.url);
}

// Returns 0 for the confirming button, 1 for the other and -1 for neither; the release handler
// turns this into close(h == 0).
int SdlDialogs::hit(double x, double y) const {
  if (!laid_out_) return -1;
  for (int i = 0; i < 2; ++i)
    if (inside(buttons_[i], x, y)) return i;
  return -1;
}

// Needs an open panel, which handle_event() checks first. Returns true when the key is used up
// here, which includes keys that do nothing.
bool SdlDialogs::key_down(const SDL_Event& e) {
  const SDL_Keycode sym = e.key.keysym.sym;
  const Uint16 mod = e.key.keysym.mod;
  const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
  // The window's fullscreen toggle keeps working over a panel.
  if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) return false;
  if (queue_.front().kind == Kind::Text) {
    std::string& f = queue_.front().field;
    // Removes one whole character: for "é" (C3 A9) the loop drops A9 and the next line drops C3.
    // This comes before the repeat test, so holding the key goes on deleting.
    if (sym == SDLK_BACKSPACE) {
      while (!f.empty() && (f.back() & 0xC0) == 0x80) f.pop_back();
      if (!f.empty()) f.pop_back();
      ticks_ = 0;
      return true;
    }
    if (sym == SDLK_v && (mod & (KMOD_CTRL | KMOD_GUI))) {
      insert(clipboard_ ? clipboard_() : std::string());
      ticks_ = 0;
      return true;
    }
  }
  // A held Return must not run through the whole queue.
  if (e.key.repeat) return true;
  if (enter) close(true);
  if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) close(false);
  return true;
}

bool SdlDialogs::handle_event(const SDL_Event& e) {
  // Without a to_view_ mapping, window coordinates are taken as view coordinates.
  auto view_at = [this](int x, int y) {
    return to_view_ ? to_view_(x, y) : std::pair{static_cast<double>(x), static_cast<double>(y)};
  };
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: {
      if (!open()) return false;
      // Remembers which buttons went down over a panel. The bits outlive the panel, so if Return
      // closes it while the mouse is held, the release is still swallowed.
      captured_ |= SDL_BUTTON(e.button.button);
      if (e.button.button == SDL_BUTTON_LEFT) {
        const auto [x, y] = view_at(e.button.x, e.button.y);
        pressed_ = hover_ = hit(x, y);
      }
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      // The release of a press the game saw is the game's, panel or not.
      const Uint32 bit = SDL_BUTTON(e.button.button);
      if (!(captured_ & bit)) return false;
      captured_ &= ~bit;
      if (e.button.button == SDL_BUTTON_LEFT && open()) {
        const auto [x, y] = view_at(e.button.x, e.button.y);
        const int h = hit(x, y);
        // close() sets pressed_ to -1, so a press begun on one panel cannot trigger a button of
        // the next.
        const int was = pressed_;
        pressed_ = -1;
        // Like any button: it acts when pressed and released on it.
        if (h >= 0 && h == was) close(h == 0);
      }
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (!open()) return false;
      const auto [x, y] = view_at(e.motion.x, e.motion.y);
      hover_ = hit(x, y);
      return true;
    }
    case SDL_MOUSEWHEEL:
    case SDL_TEXTEDITING:
      return open();
    case SDL_TEXTINPUT:
      if (!open()) return false;
      insert(e.text.text);
      ticks_ = 0;
      return true;
    case SDL_KEYDOWN:
      return open() && key_down(e);
    default:
      // Key releases pass: the window counts only the presses it saw.
      return false;
  }
}

void SdlDialogs::draw(Draw& d, double view_w, double view_h) {
  if (!open()) return;
  Panel& p = queue_.front();
  const Rect saved_view = d.view();
  const TextStyle saved = d.style();
  d.set_view({0, 0, view_w, view_h});
  // Counts draws since the panel came up or the field was last edited; it drives the caret's
  // blinking.
  ++ticks_;

  const double em = text_size_;
  const double ls = std::round(em * 1.35);
  const double field_h = std::round(em * 2.2);
  const double btn_h = std::round(caption_size_ * 1.6);
  // A view 640 wide gives 592, capped to 520, with 464 inside the padding; a view 400 wide gives
  // 352 and 296.
  const double pw = std::clamp(view_w - 2 * kMargin, 1.0, kMaxPanelW);
  const double inner = pw - 2 * kPad;
  const double px = std::round((view_w - pw) / 2);

  d.set_font(Font::fntCoins);
  Writer w{d, em};
  // The panel's height apart from its text lines. It has to match the steps y takes below:
  // padding, the optional gap and field, then kGap + 4 and the buttons.
  const double fixed = 2 * kPad + (p.kind == Kind::Text ? field_h + kGap : 0) + kGap + 4 + btn_h;
  // Laid out once for the size it shows at, not at every draw.
  if (p.laid_w != inner || p.laid_h != view_h) {
    // The height is part of the key because the cut below discards lines for good; a taller view
    // needs a fresh wrap to get them back.
    p.laid_w = inner;
    p.laid_h = view_h;
    p.lines = w.wrap(p.text, inner);
  }
  std::vector<std::string>& lines = p.lines;
  // A text too long for the view is cut, with an ellipsis on its last line.
  const auto room =
      static_cast<std::size_t>(std::max(1.0, std::floor((view_h - 2 * kMargin - fixed) / ls)));
  if (lines.size() > room) {
    lines.resize(room);
    std::string& last = lines.back();
    std::vector<std::string> cps = code_points(last);
    // Drops characters until the line fits with the ellipsis. Afterwards the line count equals
    // room, so later draws at this size skip the block.
    while (!cps.empty() && w.width(last + "\xE2\x80\xA6") > inner) {
      cps.pop_back();
      last.clear();
      for (const std::string& c : cps) last += c;
    }
    last += "\xE2\x80\xA6";
  }
  const double text_h = ls * static_cast<double>(lines.size());
  const double ph = fixed + text_h;
  const double py = std::round((view_h - ph) / 2);

  d.rect(0, 0, view_w, view_h, kBlack, kVeil);
  d.round_rect(px, py + 6, px + pw, py + ph + 6, 20, kBlack, 0.18);
  d.round_rect(px, py, px + pw, py + ph, 20, kPanel, 1);

  d.set_colour(kInk);
  double y = py + kPad;
  for (const std::string& line : lines) {
    w.line(px + pw / 2 - w.width(line) / 2, y + ls / 2, line);
    y += ls;
  }

  if (p.kind == Kind::Text) {
    y += kGap;
    const double fx = px + kPad, fw = inner;
    d.round_rect(fx, y, fx + fw, y + field_h, 10, kFieldEdge, 1);
    d.round_rect(fx + 2, y + 2, fx + fw - 2, y + field_h - 2, 8, kPureWhite, 1);
    // When the text outgrows the field its start scrolls out on the left.
    const double tx = fx + 14, room_w = fw - 28 - 4;
    // One star per character, not per byte, so the masked width follows what was typed.
    std::string shown;
    if (p.masked)
      shown.assign(code_points(p.field).size(), '*');
    else
      shown = p.field;
    if (w.width(shown) > room_w) {
      std::vector<std::string> cps = code_points(shown);
      std::size_t from = 0;
      // The first pass already drops one character, since the full text is known not to fit.
      // Trimming from the front keeps the end of the text, and the caret after it, in sight.
      do {
        shown.clear();
        for (std::size_t i = ++from; i < cps.size(); ++i) shown += cps[i];
      } while (from < cps.size() && w.width(shown) > room_w);
    }
    const double mid = y + field_h / 2;
    d.set_colour(kInk);
    w.line(tx, mid, shown);
    // Draws 1 to 30 show the caret, 31 to 60 hide it, and so on. Edits reset ticks_ to 0, so the
    // caret is visible on the next draw.
    if ((ticks_ - 1) / kBlink % 2 == 0) {
      const double cx = tx + w.width(shown) + 1;
      d.rect(cx, mid - em * 0.6, cx + 2, mid + em * 0.6, kBlue, 1);
    }
    y += field_h;
  }

  y += kGap + 4;
  struct Button {
    std::string caption;
    Colour colour;
  };
  // Order matters: index 0 confirms and index 1 declines, matching buttons_ and hit().
  std::vector<Button> bs;
  if (p.kind == Kind::Text) bs = {{"OK", kBlue}, {"Cancel", kGrey}};
  if (p.kind == Kind::Message) bs = {{"OK", kBlue}};
  if (p.kind == Kind::Rating) bs = {{p.accept, kBlue}, {p.decline, kGrey}};
  d.set_font(Font::fntText);
  // Clears the second rectangle too, so a one-button panel keeps no click area from an earlier
  // layout.
  buttons_[0] = buttons_[1] = Rect{};
  if (bs.size() == 1) {
    const double bw = std::min(inner, std::max(200.0, d.text_width(bs[0].caption) + 64));
    buttons_[0] = {std::round(px + pw / 2 - bw / 2), y, bw, btn_h};
  } else {
    // The confirming button sits on the right.
    const double bw = std::floor((inner - 16) / 2);
    // With 464 inside, both buttons are 224 wide with 16 between them.
    buttons_[1] = {px + kPad, y, bw, btn_h};
    buttons_[0] = {px + pw - kPad - bw, y, bw, btn_h};
  }
  laid_out_ = true;
  for (std::size_t i = 0; i < bs.size(); ++i) {
    const Rect& r = buttons_[i];
    Colour c = bs[i].colour;
    // The pressed shade shows only while the pointer is still on the pressed button, the same
    // condition under which releasing would act.
    if (pressed_ == static_cast<int>(i) && hover_ == pressed_)
      c = merge_colour(c, kBlack, 0.15);
    else if (hover_ == static_cast<int>(i))
      c = merge_colour(c, kPureWhite, 0.15);
    d.round_rect(r.x, r.y, r.x + r.w, r.y + r.h, 14, c, 1);
    const double cw = d.text_width(bs[i].caption);
    // Shrinks a caption that would come within 10 of either side: 300 wide on a 224 button is
    // scaled by 204 / 300 = 0.68.
    const double s = cw > r.w - 20 && cw > 0 ? (r.w - 20) / cw : 1;
    d.set_colour(kPureWhite);
    d.set_alpha(1);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Middle);
    d.text(r.x + r.w / 2, r.y + r.h / 2, bs[i].caption, s, s);
  }

  // Puts back the view and style saved at the top, so later drawing does not inherit the panel's
  // font, colour or alignment.
  d.set_view(saved_view);
  d.set_style(saved);
}

}  // namespace zl
