// Throwaway exercise of the SDL backend: makes its own small art under a
// scratch folder, draws a test scene offscreen and in a window, saves both as
// PNG, checks a few things it can check by itself and times frames.
//
//   sdl_demo offscreen DIR     scene drawn offscreen -> DIR/offscreen.png
//   sdl_demo window DIR        scene in a window     -> DIR/window.png
//   sdl_demo bigwindow DIR     asks for a window larger than the display
//   sdl_demo bench DIR         frame cost offscreen and in a window
//   sdl_demo checks DIR        layout, strip split, audio, pixel checks
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/real.h"
#include "platform/sdl/font_metrics.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_text_cache.h"
#include "platform/sdl/strip_split.h"
#include "platform/text_layout.h"

using namespace zl;
namespace fs = std::filesystem;

namespace {

// Shared tally for the whole run: check() adds to it, and checks() prints it and turns it into the
// exit status.
int failures = 0;
// Reports a result and carries on after a failure, so one run shows every broken expectation
// instead of stopping at the first.
void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

using PixelFn = std::function<SDL_Color(int x, int y)>;

// Asks fn for the colour of each pixel, so the art can be described as a formula of x and y.
// Overwrites an existing file at path.
void write_png(const std::string& path, int w, int h, const PixelFn& fn) {
  // RGBA32 means the bytes lie in memory as r, g, b, a on either byte order, which is what lets
  // the loop store the channels by index.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SDL_Color c = fn(x, y);
      // Rows are stepped by pitch, not by w * 4, because SDL may pad each row.
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

// A 16-bit mono sine, long enough to still be playing when asked.
void write_wav(const std::string& path, double seconds) {
  // For 0.5 seconds n is 11025 samples, so the data chunk holds 22050 bytes.
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::ofstream out(path, std::ios::binary);
  // Both writers emit the host's own byte order. RIFF fields are little-endian, so the file is
  // well formed when the host is too.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file. The 36 is 4 for "WAVE", 24 for the
  // whole fmt chunk and 8 for the data chunk's header.
  u32(36 + n * 2);
  out.write("WAVEfmt ", 8);
  // In order: fmt chunk size, PCM, one channel, sample rate, bytes per second, bytes per sample
  // frame, bits per sample. The two derived values must change along with the channel count or
  // sample width.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4);
  u32(n * 2);
  for (int i = 0; i < n; ++i) u16(static_cast<std::uint16_t>(3000 * std::sin(i * 0.05)));
}

// Player frames: a coloured body with an arrow pointing right and a white dot
// at the origin (32, 56); frame i has i + 1 notches on top.
SDL_Color player_px(int x, int y) {
  // The sheet is 128 by 128 with two 64-pixel frames per row, matching "cols": 2 in sprites.json.
  // Pixel (70, 70) gives f = 1 + 2 = 3 and the frame-local position (6, 6).
  const int f = (x / 64) + 2 * (y / 64), lx = x % 64, ly = y % 64;
  const SDL_Color cols[4] = {
      {230, 60, 60, 255}, {60, 200, 60, 255}, {60, 90, 230, 255}, {230, 200, 40, 255}};
  // Squared distance against 9 gives a dot of radius 3. It covers rows 53 to 59, clear of the
  // body, which ends at row 51.
  if ((lx - 32) * (lx - 32) + (ly - 56) * (ly - 56) <= 9) return {255, 255, 255, 255};
  // Each notch is 6 pixels wide on a 10-pixel step. For f = 1 the limit is 20, so columns 0 to 5
  // and 10 to 15 light up: two notches.
  if (ly < 8 && lx < (f + 1) * 10 && lx % 10 < 6) return {255, 255, 255, 255};
  if (lx >= 8 && lx < 40 && ly >= 20 && ly < 52) return cols[f];
  // The arrowhead narrows by one pixel a column, from 22 rows either side of row 36 at lx = 40 to
  // 1 at lx = 61. The pixel checks in checks() sample this tip, so moving it means changing their
  // offsets.
  if (lx >= 40 && lx < 62 && std::abs(ly - 36) <= (62 - lx)) return cols[f];
  return {0, 0, 0, 0};
}

// Writes the PNGs and the WAV, then the three JSON tables naming them. It has to run before
// AssetTable::load(), which main() calls on the same folder.
std::string make_assets(const std::string& dir) {
  fs::create_directories(dir + "/sprites");
  write_png(dir + "/sprites/player.png", 128, 128, player_px);
  write_png(dir + "/sprites/back.png", 40, 40, [](int x, int y) {
    // Comparing the two halves with != gives a 2 by 2 checker of 20-pixel squares, so a shifted or
    // badly joined tile shows at once.
    const bool a = (x < 20) != (y < 20);
    return a ? SDL_Color{40, 50, 80, 255} : SDL_Color{55, 70, 110, 255};
  });
  write_png(dir + "/sprites/rope.png", 32, 16, [](int x, int y) {
    // u = 0 end is red, u = 1 end is white, so every repeat is visible.
    const Uint8 t = static_cast<Uint8>(x * 255 / 31);
    // Black lines along both long edges show where the strip's v = 0 and v = 1 sides fall.
    return y < 2 || y > 13 ? SDL_Color{0, 0, 0, 255} : SDL_Color{255, t, t, 255};
  });
  // Three 32-pixel frames in one row. lx and ly are measured from the centre, which is also the
  // origin given in sprites.json.
  write_png(dir + "/sprites/coin.png", 96, 32, [](int x, int y) {
    const int lx = x % 32 - 16, ly = y - 16, f = x / 32;
    const int r2 = lx * lx + ly * ly;
    if (r2 > 225) return SDL_Color{0, 0, 0, 0};
    // Green rises 180, 205, 230 over the three frames, so the frame that was drawn can be told by
    // its colour.
    const Uint8 g = static_cast<Uint8>(180 + 25 * f);
    return r2 > 150 ? SDL_Color{200, 140, 0, 255} : SDL_Color{255, g, 40, 255};
  });
  std::ofstream js(dir + "/sprites.json");
  js << "{\n";
  // Walks the whole Spr range so that each sprite name gets an entry. Those without art here point
  // at a file that is not created, which exercises the missing-art path.
  for (int i = 0; i < idx(Spr::Count); ++i) {
    const std::string n(kSpriteNames[i]);
    std::string entry;
    if (n == "sPlayer")
      entry =
          R"("file": "sprites/player.png", "w": 64, "h": 64, "frames": 4, "cols": 2, "xorig": 32, "yorig": 56)";
    else if (n == "sBack")
      entry =
          R"("file": "sprites/back.png", "w": 40, "h": 40, "frames": 1, "xorig": 0, "yorig": 0)";
    else if (n == "sRope")
      entry =
          R"("file": "sprites/rope.png", "w": 32, "h": 16, "frames": 1, "xorig": 0, "yorig": 8)";
    else if (n == "sCoin")
      entry =
          R"("file": "sprites/coin.png", "w": 32, "h": 32, "frames": 3, "xorig": 16, "yorig": 16)";
    else
      entry = R"("file": "sprites/missing_)" + n + R"(.png", "w": 16, "h": 16, "frames": 1)";
    // JSON allows no comma after the last member, hence the test on i + 1.
    js << "  \"" << n << "\": {" << entry << "}" << (i + 1 < idx(Spr::Count) ? ",\n" : "\n");
  }
  js << "}\n";
  js.close();
  std::ofstream fj(dir + "/fonts.json");
  // These are absolute paths to fonts installed on the machine, not files made here, so the text
  // in the scenes depends on them being present.
  fj << R"({
 "fntScore": {"file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", "size": 88},
 "fntLose": {"file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", "size": 56},
 "fntText": {"file": "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", "size": 30},
 "fntCoins": {"file": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "size": 24},
 "fntIntro": {"file": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "size": 22},
 "fntTiny": {"file": "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "size": 16}
})";
  fj.close();
  write_wav(dir + "/beep.wav", 0.5);
  std::ofstream sj(dir + "/sounds.json");
  sj << "{\n";
  // Only sndJump and sndMusic get a real file. The rest name absent ones, and the audio part of
  // checks() relies on sndLose being among them.
  for (int i = 0; i < idx(Sound::Count); ++i) {
    const std::string n(kSoundNames[i]);
    const std::string file =
        n == "sndJump" || n == "sndMusic" ? "beep.wav" : "missing_" + n + ".wav";
    sj << "  \"" << n << "\": \"" << file << "\"" << (i + 1 < idx(Sound::Count) ? ",\n" : "\n");
  }
  sj << "}\n";
  return "";
}

// Marks an anchor point with a cyan cross 12 units across and 1 thick. Callers draw it after the
// sprite or text so that it stays visible on top.
void cross(Draw& d, double x, double y) {
  d.rect(x - 6, y - 0.5, x + 6, y + 0.5, {0, 255, 255}, 1);
  d.rect(x - 0.5, y - 6, x + 0.5, y + 6, {0, 255, 255}, 1);
}

// The test scene. The view starts at scene y = 40, so everything is drawn 40
// lower in scene coordinates than where it shows.
void draw_scene(Draw& d, int t) {
  const double V = 40;
  d.set_view({0, V, 640, 960});
  d.begin_frame();
  // The tile offset moves with t, so the background scrolls from frame to frame while an offscreen
  // drawing at t = 0 stays repeatable.
  d.sprite_tiled(Spr::sBack, 0, 13 + t, 7);
  d.rect(0, V, 640, V + 6, {255, 0, 255}, 1);  // must sit at the very top

  // Row 1: plain, rotated 45 CCW (arrow up-right), mirrored, flipped, frames.
  const double y1 = V + 110;
  d.sprite(Spr::sPlayer, 0, 60, y1);
  d.sprite(Spr::sPlayer, 0, 160, y1, 1, 1, 45 + t);
  d.sprite(Spr::sPlayer, 0, 260, y1, -1, 1);
  d.sprite(Spr::sPlayer, 0, 360, y1, 1, -1);
  // Fractional and out-of-range frame numbers are deliberate: 5.7 drops to 5 and wraps over 4
  // frames to 1, and -1 wraps round to 3.
  d.sprite(Spr::sPlayer, 5.7, 460, y1);  // frame 1 (green, two notches)
  d.sprite(Spr::sPlayer, -1, 560, y1);   // frame 3 (yellow)
  for (double x : {60, 160, 260, 360, 460, 560}) cross(d, x, y1);

  // Row 2: scaled with tint, half alpha, a part, coins.
  const double y2 = V + 260;
  d.sprite(Spr::sPlayer, 2, 90, y2, 2, 2, 0, {255, 255, 255}, 1);
  d.sprite(Spr::sPlayer, 0, 230, y2, 1.5, 1.5, 90, {120, 255, 255}, 1);
  d.sprite(Spr::sPlayer, 1, 340, y2, 1, 1, 0, kPureWhite, 0.4);
  // Takes only the right half of frame 3, 32 by 64 pixels starting at column 32. The next call
  // draws the same part with a negative x scale to show it mirrored.
  d.sprite_part(Spr::sPlayer, 3, 32, 0, 32, 64, 420, y2 - 64, 1, 1, kPureWhite, 1);
  d.sprite_part(Spr::sPlayer, 3, 32, 0, 32, 64, 470, y2 - 64, -1, 1, {255, 120, 120}, 1);
  for (int i = 0; i < 3; ++i) d.sprite(Spr::sCoin, i, 530 + i * 36, y2 - 20);
  d.sprite(Spr::sShadow, 0, 600, y2);  // missing art: draws nothing
  for (double x : {90, 230, 340}) cross(d, x, y2);

  // Panels.
  const double y3 = V + 300;
  d.rect(20, y3, 300, y3 + 100, {255, 255, 255}, 0.25);
  d.round_rect(320, y3, 620, y3 + 100, 24, {250, 120, 40}, 0.9);
  // The panel is 70 by 80, so half its shorter side is 35 and the requested radius of 100 cannot
  // fit.
  d.round_rect(330, y3 + 10, 400, y3 + 90, 100, {40, 40, 40}, 1);  // radius clamps
  // Font, colour, alignment and alpha are state kept on the Draw object between calls, so each
  // text block below sets what it needs before drawing.
  d.set_font(Font::fntText);
  d.set_colour({20, 20, 20});
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  d.text(510, y3 + 50, "CENTRED");
  cross(d, 510, y3 + 50);
  d.set_colour(kPureWhite);
  d.set_halign(HAlign::Left);
  d.set_valign(VAlign::Top);
  // '#' is the line break in these strings, and 40 is the distance between lines.
  d.text(30, y3 + 10, "Two lines#via hash", 1, 1, 0, 40);

  // Wrapped text in a box of the wrap width, left / centre / right.
  const double y4 = V + 430, ww = 180;
  const std::string para = "The quick brown fox jumps over the lazy dog again";
  d.set_font(Font::fntTiny);
  const HAlign al[3] = {HAlign::Left, HAlign::Center, HAlign::Right};
  for (int i = 0; i < 3; ++i) {
    const double bx = 20 + i * 205;
    d.rect(bx, y4, bx + ww, y4 + 110, {0, 0, 0}, 0.5);
    d.set_halign(al[i]);
    // The anchor has to follow the alignment for the text to stay in its box. For i = 1 the box
    // starts at 225 and the anchor is its middle, 315; for i = 2 it is the right edge, 430 + 180 =
    // 610.
    const double ax = al[i] == HAlign::Left ? bx : al[i] == HAlign::Center ? bx + ww / 2 : bx + ww;
    d.text(ax, y4, para, 1, 1, 0, -1, ww);
    cross(d, ax, y4);
  }

  // Rotated, scaled and bottom-aligned text.
  const double y5 = V + 640;
  d.set_font(Font::fntCoins);
  d.set_colour({255, 230, 80});
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  d.text(140, y5, "Rotated 30#block", 1, 1, 30);
  cross(d, 140, y5);
  d.set_halign(HAlign::Right);
  d.set_valign(VAlign::Bottom);
  d.set_alpha(0.7);
  d.text(620, y5, "Bottom right#x1.5", 1.5, 1.5);
  // Alpha is sticky like the other text state, so it goes back to 1 before the score is drawn.
  d.set_alpha(1);
  cross(d, 620, y5);
  d.set_font(Font::fntScore);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Top);
  d.set_colour(kPureWhite);
  // The number changes with t, so this line is new text on each step, unlike the fixed strings
  // around it.
  d.text(360, y5 - 60, std::to_string(t));

  // A wavy rope strip with u running to 6 (repeats), fading at the right.
  const double y6 = V + 820;
  // Vertices go in as pairs, upper edge then lower edge, and the strip joins each pair to the
  // next. 25 pairs give 24 quads running from x = 30 to 606.
  std::vector<StripVertex> st;
  for (int i = 0; i <= 24; ++i) {
    const double x = 30 + i * 24, yy = y6 + 40 * std::sin(i * 0.4 + t * 0.1);
    // A quarter of the texture per segment, so u reaches 24 * 0.25 = 6 at the last pair.
    const double u = i * 0.25;
    const Colour c = i < 12 ? kPureWhite : Colour{120, 255, 120};
    // Opacity falls evenly from 1 at the left to 1 - 24 / 30 = 0.2 at the right.
    const double a = 1 - i / 30.0;
    st.push_back({x, yy - 12, u, 0, c, a});
    st.push_back({x, yy + 12, u, 1, c, a});
  }
  d.strip(Spr::sRope, 0, st, true);
  // The same without repeat: one stretch of the texture.
  std::vector<StripVertex> st2;
  for (int i = 0; i <= 4; ++i) {
    st2.push_back({30 + i * 60.0, y6 + 80, i / 4.0, 0, kPureWhite, 1});
    st2.push_back({30 + i * 60.0, y6 + 100, i / 4.0, 1, kPureWhite, 1});
  }
  d.strip(Spr::sRope, 0, st2, false);
  d.end_frame();
}

// ~30 sprites and ~20 text lines, as a busy game frame.
void draw_busy(Draw& d, int t) {
  // Unlike the test scene, this view starts at the origin, so scene and canvas coordinates agree.
  d.set_view({0, 0, 640, 960});
  d.begin_frame();
  d.sprite_tiled(Spr::sBack, 0, 0, 0);
  // Lays out a grid of 6 columns by 5 rows. Every third cell is a coin, every fourth is stretched
  // to 1.5 in x, and every fifth turns with t, so plain, scaled and rotated draws are mixed in one
  // frame.
  for (int i = 0; i < 30; ++i)
    d.sprite(i % 3 ? Spr::sPlayer : Spr::sCoin, t / 8.0 + i, 40 + (i % 6) * 110, 80 + (i / 6) * 180,
             i % 4 ? 1 : 1.5, 1, i % 5 ? 0 : t + i * 10, kPureWhite, 1);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Top);
  for (int i = 0; i < 20; ++i) {
    d.set_font(i % 2 ? Font::fntText : Font::fntTiny);
    d.text(320, 20 + i * 45,
           "Line " + std::to_string(i) + " of text" + (i == 0 ? " " + std::to_string(t) : ""));
  }
  d.end_frame();
}

// Draws the same scene at two pixel scales on one canvas. The exit status follows the first PNG,
// while the other results are reported through check().
int offscreen(const std::string& dir, AssetTable& assets) {
  auto c = SdlCanvas::offscreen(assets, 640, 960);
  if (!c) return 1;
  draw_scene(*c, 0);
  const bool ok = c->save_png(dir + "/offscreen.png");
  // The same at pixel scale 2, as on a HiDPI window: twice the pixels, same layout.
  c->set_pixel_scale(2);
  draw_scene(*c, 0);
  check(c->save_png(dir + "/offscreen_x2.png"), "offscreen png at pixel scale 2 written");
  c->set_pixel_scale(1);
  check(ok, "offscreen png written");
  // The second half of the test matters as much as the first: save_png must not create the folder
  // on its own. It needs DIR to have no entry called "no" beforehand.
  check(!c->save_png(dir + "/no/such/folder/x.png") && !fs::exists(dir + "/no"),
        "save_png into a missing folder fails without creating it");
  return ok ? 0 : 1;
}

// A frame that costs next to nothing: the loop itself must then idle.
int idle(AssetTable& assets) {
  SdlApp app(assets);
  if (!app.init().empty()) return 1;
  app.open_window(ScreenFit{}, "idle");
  InputState in;
  // Counts callback calls, which may differ from presented frames; the 300 passed to run() limits
  // the latter.
  long steps = 0;
  const auto start = std::chrono::steady_clock::now();
  // CPU time is taken next to wall time because their ratio is the result here: a loop that sleeps
  // between frames shows a low percentage, one that spins shows close to 100.
  const std::clock_t cpu0 = std::clock();
  app.run(
      in,
      [&] {
        Draw& d = app.draw();
        d.begin_frame();
        // The width changes with each step, so successive frames are not identical.
        d.rect(0, 0, 10 + steps % 100, 10, kPureWhite, 1);
        d.end_frame();
        ++steps;
        return true;
      },
      300);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  std::printf("idle: %ld steps, 300 frames in %.3f s wall, %.3f s cpu (%.0f%%)\n", steps, wall, cpu,
              100 * cpu / wall);
  return 0;
}

// Queues a synthetic left-button event through SDL's normal event queue, so the app handles it as
// it would real input. Coordinates are window pixels.
void push_button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL numbers windows from 1, so this is the first window the process opened. window() looks it
  // up by the same id.
  e.button.windowID = 1;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x, e.button.y = y;
  SDL_PushEvent(&e);
}

// Fills in the keycode but leaves the scancode at zero, so only code that reads keysym.sym will
// recognise the key.
void push_key(Uint32 type, SDL_Keycode k, int repeat = 0, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = 1;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = static_cast<Uint8>(repeat);
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

// Events pushed during step t arrive in step t + 1. The window is 682x1024
// showing 640x960 scaled by 1.0656 (682x1023, top-aligned).
void input_script(int t, const InputState& in) {
  // A small state script: each case first checks the effect of what the previous step queued, then
  // queues the next events. Moving a push to another step means moving its checks too.
  switch (t) {
    case 3:
      push_button(SDL_MOUSEBUTTONDOWN, 341, 511);
      push_key(SDL_KEYDOWN, SDLK_a);
      // Left and right shift are both reported as "SHIFT". The next steps hold both and release
      // them one at a time to test that.
      push_key(SDL_KEYDOWN, SDLK_LSHIFT);
      break;
    case 4:
      check(in.pressed && in.held && !in.released, "press edge and held");
      // Dividing by the scale gives 341 / 1.0656 = 320.0 and 511 / 1.0656 = 479.5. The tolerance
      // absorbs rounding of the window size.
      check(std::fabs(in.x - 320) < 0.6 && std::fabs(in.y - 479.5) < 0.6,
            "pointer in view coordinates (" + std::to_string(in.x) + ", " + std::to_string(in.y) +
                ")");
      check(in.raw_x == 341 && in.raw_y == 511, "raw pointer in window pixels");
      check(in.key_pressed("A") && in.key_held("SHIFT"), "key press edges");
      push_key(SDL_KEYDOWN, SDLK_a, 1);  // a repeat
      push_key(SDL_KEYDOWN, SDLK_RSHIFT);
      break;
    case 5:
      check(!in.pressed && in.held && in.key_held("A") && !in.key_pressed("A"),
            "edges last one frame, repeats ignored");
      push_button(SDL_MOUSEBUTTONUP, 10, 10);
      push_key(SDL_KEYUP, SDLK_LSHIFT);
      break;
    case 6:
      check(in.released && !in.held, "release edge");
      // The left shift has gone up but the right one is still down, so the shared name must stay
      // held and give no release edge.
      check(in.key_held("SHIFT") && !in.key_released("SHIFT"), "one shift still down");
      push_key(SDL_KEYUP, SDLK_RSHIFT);
      push_key(SDL_KEYUP, SDLK_a);
      break;
    // An empty keys_held also proves that the earlier repeat and the second shift left nothing
    // stuck.
    case 7:
      check(in.key_released("SHIFT") && in.key_released("A") && in.keys_held.empty(),
            "key release edges");
      break;
    case 8:
      push_key(SDL_KEYDOWN, SDLK_F11);
      break;
    case 9:
      check(in.keys_pressed.empty(), "F11 goes to the fullscreen toggle, not the game");
      push_key(SDL_KEYUP, SDLK_F11);
      break;
    default:
      break;
  }
}

int window(const std::string& dir, AssetTable& assets, bool big) {
  SdlApp app(assets);
  const std::string err = app.init();
  if (!err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  std::printf("display %dx%d\n", app.display_w(), app.display_h());
  ScreenFit fit;
  if (big) {
    // Requests 1280 by 1920 to see how open_window() copes with a size the display may not hold.
    fit.window = {50, 50, 1280, 1920};
    fit.window_set = true;
  }
  app.open_window(fit, "zindaloo sdl demo");
  InputState in;
  int t = 0;
  bool saved = false;
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu0 = std::clock();
  app.run(
      in,
      [&] {
        // The scripted pointer positions assume the window size noted above input_script(), so the
        // script runs only in the big-window mode.
        if (big) input_script(t, in);
        draw_scene(app.draw(), t);
        // t is raised after drawing, so the shot is taken once ten scenes have been drawn, with
        // the last one drawn at t = 9.
        if (++t == 10)
          saved = app.screenshots().save_png(dir + (big ? "/bigwindow.png" : "/window.png"));
        // By this step the F11 queued at step 8 has had about thirty steps to take effect. The &&
        // skips this shot if the first one failed, and keeps that failure in saved.
        if (big && t == 40) saved = saved && app.screenshots().save_png(dir + "/fullscreen.png");
        return true;
      },
      120);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
  check(saved, "window screenshot written");
  // run() stops after 120 presented frames and may make more than one step for a frame, so t is
  // compared with >= rather than ==.
  check(t >= 120, "at least one step per presented frame (" + std::to_string(t) + " steps)");
  std::printf("120 frames in %.3f s wall (%.1f fps), %.3f s cpu\n", wall, t / wall, cpu);
  SDL_Window* w = SDL_GetWindowFromID(1);
  if (w) {
    int ww = 0, wh = 0, wx = 0, wy = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetWindowPosition(w, &wx, &wy);
    // Returning info.name is fine although info is local: the pointer refers to a string held by
    // SDL, not to memory inside info.
    std::printf("window %dx%d at %d,%d, renderer %s\n", ww, wh, wx, wy, [&] {
      SDL_RendererInfo info;
      SDL_GetRendererInfo(SDL_GetRenderer(w), &info);
      return info.name;
    }());
  }
  return 0;
}

// Calls f(0) to f(frames - 1) and returns the mean wall time of one call in milliseconds. frames
// must be above zero because it is the divisor.
template <class F>
double time_ms(int frames, F&& f) {
  const auto a = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) f(i);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count() /
         frames;
}

int bench(AssetTable& assets) {
  {
    auto c = SdlCanvas::offscreen(assets, 640, 960);
    draw_busy(*c, 0);  // warm the caches
    std::printf("offscreen software 640x960: %.2f ms/frame\n",
                time_ms(200, [&](int i) { draw_busy(*c, i); }));
    std::printf("  the test scene instead: %.2f ms/frame\n",
                time_ms(100, [&](int i) { draw_scene(*c, i); }));
    // An outlined paragraph: ten wrapped copies of the same text.
    Draw& d = *c;
    d.set_font(Font::fntText);
    std::printf("  10 copies of a wrapped 3-line paragraph: %.3f ms\n", time_ms(200, [&](int) {
                  // k moves the copies by 0 to 2 units in x and 0 to 3 in y. The text is the same
                  // each time, and the printed figure is for all ten copies together.
                  for (int k = 0; k < 10; ++k)
                    d.text(320 + k % 3, 400 + k / 3,
                           "Challenge 7 of 50##More challenges coming soon to this game", 1, 1, 0,
                           32, 576);
                }));
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 640, 960, 0);
  // SDL reads this hint when a texture is created, so it must be set before either canvas below
  // makes its textures.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Measures the same work on both kinds of renderer in one window, one after the other, since a
  // window can have only one renderer at a time.
  for (const bool accel : {true, false}) {
    SDL_Renderer* r = nullptr;
    if (accel) {
      r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED);
    } else {
      // Without this SDL may pass the software renderer's window surface through an accelerated
      // texture, and the figure would no longer be purely software.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    }
    // A machine without an accelerated renderer still gets the software figure.
    if (!r) continue;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    {
      // The inner block ends the canvas's life before SDL_DestroyRenderer() below, since its
      // textures belong to r.
      SdlCanvas c(r, assets, 640, 960, 1);
      auto frame = [&](int i) {
        draw_busy(c, i);
        // The canvas draws into its own target texture. Nothing reaches the window until that is
        // copied across and presented, so both steps are part of the timed frame.
        SDL_RenderCopy(r, c.target(), nullptr, nullptr);
        SDL_RenderPresent(r);
      };
      // One untimed frame fills the caches, so the mean does not include first-use loading.
      frame(0);
      std::printf("window (Xvfb) renderer %s: %.2f ms/frame incl. present\n", info.name,
                  time_ms(200, frame));
      std::printf("  the test scene instead: %.2f ms/frame\n", time_ms(100, [&](int i) {
                    draw_scene(c, i);
                    SDL_RenderCopy(r, c.target(), nullptr, nullptr);
                    SDL_RenderPresent(r);
                  }));
    }
    SDL_DestroyRenderer(r);
  }
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

int checks(const std::string& dir, AssetTable& assets) {
  // Layout with a fixed-width "font": 10 px per character.
  const WidthFn w10 = [](const std::string& s) { return 10.0 * s.size(); };
  using L = std::vector<std::string>;
  // At 10 px a character "aa bb" is exactly 50 wide: it fits a wrap of 50 but breaks at 49. A word
  // longer than the wrap stays whole on its own line, and a wrap of 0 or -1 turns wrapping off.
  struct Case {
    std::string text;
    double wrap;
    L want;
  } cases[] = {
      {"a#b", -1, {"a", "b"}},
      {"a##b#", -1, {"a", "", "b", ""}},
      {"", -1, {""}},
      {"aa bb cc", 50, {"aa bb", "cc"}},
      {"aa bb cc", 49, {"aa", "bb", "cc"}},
      {"toolongword x", 30, {"toolongword", "x"}},
      {"x toolongword", 30, {"x", "toolongword"}},
      {"ab cd#ef gh", 40, {"ab", "cd", "ef", "gh"}},
      {"aa bb cc", 0, {"aa bb cc"}},
  };
  for (const Case& c : cases) {
    const L got = layout_lines(c.text, c.wrap, w10);
    std::string s;
    for (auto& l : got) s += "[" + l + "]";
    check(got == c.want, "layout '" + c.text + "' wrap " + std::to_string(c.wrap) + " -> " + s);
  }

  // Strip split: one quad from u 0 to 2.5 becomes pieces all inside [0, 1].
  const std::vector<StripVertex> quad = {{0, 0, 0, 0, kPureWhite, 1},
                                         {0, 10, 0, 1, kPureWhite, 1},
                                         {25, 0, 2.5, 0, kPureWhite, 1},
                                         {25, 10, 2.5, 1, kPureWhite, 1}};
  const auto tris = strip_triangles(quad, true);
  // An empty result would pass the loop without being tested, so it is ruled out here along with
  // leftover vertices.
  bool inside = tris.size() % 3 == 0 && !tris.empty();
  double area = 0;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    for (int k = 0; k < 3; ++k) inside = inside && tris[i + k].u >= 0 && tris[i + k].u <= 1;
    // Each piece lies within one unit of u: x in [10k, 10k + 10].
    const double xmin = std::min({tris[i].x, tris[i + 1].x, tris[i + 2].x});
    const double xmax = std::max({tris[i].x, tris[i + 1].x, tris[i + 2].x});
    // The small offsets keep shared borders from counting as the next unit. A piece from x = 10 to
    // 20 gives floor(1 + e) = 1 and floor(2 - e) = 1, so it passes.
    inside = inside && std::floor(xmin / 10 + 1e-9) == std::floor(xmax / 10 - 1e-9);
    // Half the cross product of two edges is the triangle's area. The sum must equal the quad's 25
    // * 10 = 250, which catches both gaps and overlaps that the range test would miss.
    area += std::fabs((tris[i + 1].x - tris[i].x) * (tris[i + 2].y - tris[i].y) -
                      (tris[i + 2].x - tris[i].x) * (tris[i + 1].y - tris[i].y)) /
            2;
  }
  check(inside, "strip pieces each map into one repeat");
  check(std::fabs(area - 250) < 1e-6, "strip pieces cover the quad exactly");
  // One quad is two triangles, so six vertices when nothing is split.
  check(strip_triangles(quad, false).size() == 6, "no repeat: triangles pass through");

  // Font metrics without any video.
  {
    FontMetrics fm1(assets, 1), fm2(assets, 2);
    // Both results are in view pixels, so doubling the pixel scale must not double the width. The
    // margin of 3 allows for glyph rounding at different sizes.
    const double a = fm1.width(Font::fntText, "Hello"), b = fm2.width(Font::fntText, "Hello");
    check(a > 20 && std::fabs(a - b) < 3, "width in view pixels at scale 1 and 2");
    check(fm1.line_height(Font::fntText) > 25, "line height");
  }

  // Pixels of an offscreen frame.
  {
    auto c = SdlCanvas::offscreen(assets, 200, 200);
    // With the view starting at (100, 50), a scene point (150, 150) lands on canvas pixel (50,
    // 100). The sampling positions below all have this offset already taken off.
    c->set_view({100, 50, 200, 200});
    Draw& d = *c;  // the defaults live on the interface
    d.begin_frame();
    d.rect(100, 50, 110, 60, {255, 0, 0}, 1);
    d.sprite(Spr::sPlayer, 0, 150, 150);            // origin dot at (50, 100)
    d.sprite(Spr::sPlayer, 0, 250, 150, 1, 1, 90);  // arrow now points up
    d.sprite(Spr::sPlayer, 0, 150, 230, -1, 1);     // arrow points left
    d.end_frame();
    c->save_png(dir + "/pixels.png");
    SDL_Surface* s = IMG_Load((dir + "/pixels.png").c_str());
    // Reads a pixel from the reloaded PNG, so saving is tested as well. The 4-byte step requires
    // the image to load as 32 bits per pixel.
    auto at = [&](int x, int y) {
      Uint8 r, g, b;
      SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4),
                 s->format, &r, &g, &b);
      return SDL_Color{r, g, b, 255};
    };
    auto is = [&](SDL_Color c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; };
    check(is(at(5, 5), 255, 0, 0), "view offset: rect at the view's corner");
    check(is(at(50, 100), 255, 255, 255), "sprite origin lands on (x, y)");
    // From the origin (32, 56) the offset (25, -20) reaches frame pixel (57, 36), on the centre
    // line of the arrowhead.
    check(is(at(50 + 25, 100 - 20), 230, 60, 60), "unrotated arrow tip to the right");
    // With y pointing down, a quarter turn counter-clockwise takes (dx, dy) to (dy, -dx), so (25,
    // -20) becomes (-20, -25).
    check(is(at(150 - 20, 100 - 25), 230, 60, 60), "rotated 90 CCW: arrow tip upward");
    check(is(at(50 - 25, 180 - 20), 230, 60, 60), "mirrored: arrow tip to the left");
    // Mirroring puts frame column 7 or so here, just outside the body that starts at column 8, so
    // the black background must show.
    check(is(at(50 + 25, 180 - 20), 0, 0, 0), "mirrored: nothing to the right");
    SDL_FreeSurface(s);
  }

  // Half-transparent shapes made of triangles must not show their seams.
  {
    auto c = SdlCanvas::offscreen(assets, 200, 200);
    Draw& d = *c;
    d.begin_frame();
    // White at half opacity over black is mid grey. Where two triangles overlapped, the second
    // layer would lift it to about three quarters, which the lo and hi scan below would catch.
    d.round_rect(10, 10, 190, 90, 20, kPureWhite, 0.5);
    std::vector<StripVertex> st;
    // Nine pairs cover x = 10 to 190 while u runs to 3.2, so the strip is cut both at segment
    // joins and at repeats, the two places where seams could appear.
    for (int i = 0; i <= 8; ++i) {
      st.push_back({10 + i * 22.5, 110, i * 0.4, 0, kPureWhite, 0.5});
      st.push_back({10 + i * 22.5, 190, i * 0.4, 1, kPureWhite, 0.5});
    }
    d.strip(Spr::sBack, 0, st, true);
    d.end_frame();
    c->save_png(dir + "/seams.png");
    SDL_Surface* s = IMG_Load((dir + "/seams.png").c_str());
    auto red = [&](int x, int y) {
      Uint8 r, g, b;
      SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4),
                 s->format, &r, &g, &b);
      return static_cast<int>(r);
    };
    int lo = 255, hi = 0;
    // The sampled area keeps clear of the edges and the 20-unit corners, where uneven values are
    // expected.
    for (int y = 15; y < 85; ++y)
      for (int x = 35; x < 165; ++x) lo = std::min(lo, red(x, y)), hi = std::max(hi, red(x, y));
    check(lo == hi,
          "round rect interior is even (" + std::to_string(lo) + ".." + std::to_string(hi) + ")");
    // The strip's texture is a 2-colour checker at half alpha: two values only.
    std::set<int> values;
    for (int y = 115; y < 185; ++y)
      for (int x = 15; x < 185; ++x) values.insert(red(x, y));
    check(values.size() <= 4,
          "strip shows no doubled seams (" + std::to_string(values.size()) + " values)");
    SDL_FreeSurface(s);
  }

  // The line cache drops the least recently used line.
  {
    auto c = SdlCanvas::offscreen(assets, 64, 64);
    FontMetrics fm(assets, 1);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    // Room for three lines, so the fourth different line must push one out.
    TextCache cache(r, 3);
    TTF_Font* f = fm.font(Font::fntTiny);
    SDL_Texture* a = cache.get(Font::fntTiny, f, "a").texture;
    cache.get(Font::fntTiny, f, "b");
    cache.get(Font::fntTiny, f, "c");
    // This lookup is also what makes "a" recent. The order from oldest is now b, c, a, so adding
    // "d" removes b and leaves the texture compared below in place.
    check(cache.get(Font::fntTiny, f, "a").texture == a, "cache hit returns the same texture");
    cache.get(Font::fntTiny, f, "d");  // evicts b, the least recent
    check(cache.size() == 3 && cache.get(Font::fntTiny, f, "a").texture == a,
          "recently used line survives eviction");
    check(cache.get(Font::fntText, fm.font(Font::fntText), "a").texture != a,
          "same text in another font is another entry");
    check(cache.get(Font::fntTiny, f, "").texture == nullptr, "empty line has no texture");
    // The cached textures belong to r, so they are dropped before the renderer goes. surf is freed
    // last because the software renderer draws into it.
    cache.clear();
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
  }

  // Audio on whatever device there is (SDL_AUDIODRIVER=dummy works).
  {
    SdlAudio a(assets);
    if (a.open()) {
      check(!a.is_playing(Sound::sndJump), "nothing playing at start");
      a.play(Sound::sndJump);
      check(a.is_playing(Sound::sndJump), "played cue is playing");
      a.play(Sound::sndLose);  // missing file: silent, no crash
      check(!a.is_playing(Sound::sndLose), "missing cue never plays");
      a.loop(Sound::sndMusic, 5);
      // beep.wav lasts 500 ms, so after 700 ms a single pass would have ended and only a working
      // loop is still playing.
      SDL_Delay(700);  // longer than the chunk: the loop must still run
      check(a.is_playing(Sound::sndMusic), "looped cue still playing after its length");
      a.stop_all();
      check(!a.is_playing(Sound::sndMusic) && !a.is_playing(Sound::sndJump), "stop_all");
    } else {
      std::printf("skip audio checks: no device\n");
    }
  }
  std::printf("%d failure(s)\n", failures);
  return failures ? 1 : 0;
}

}  // namespace

// Enlarges part of a PNG so details can be looked at.
int crop(char** a) {
  // Arguments from a[2] on: input, x, y, width, height, factor, output. "in.png 100 50 40 30 4
  // out.png" writes a 160 by 120 image. main() has already checked the count.
  SDL_Surface* in = IMG_Load(a[2]);
  if (!in) return 1;
  const SDL_Rect src{std::atoi(a[3]), std::atoi(a[4]), std::atoi(a[5]), std::atoi(a[6])};
  const int k = std::atoi(a[7]);
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, src.w * k, src.h * k, 32, in->format->format);
  // Copies alpha as it is. With blending on, translucent pixels would be mixed into the blank
  // output instead.
  SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
  SDL_BlitScaled(in, &src, out, nullptr);
  IMG_SavePNG(out, a[8]);
  SDL_FreeSurface(in);
  SDL_FreeSurface(out);
  return 0;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "offscreen";
  // Handled before make_assets(), so cropping a picture does not write art into any folder.
  if (mode == "crop" && argc == 9) return crop(argv);
  const std::string dir = argc > 2 ? argv[2] : "/tmp/zl_demo";
  // The art is written again on each run, so edits to the drawing functions above take effect
  // without clearing the folder.
  make_assets(dir);
  AssetTable assets;
  if (const std::string err = assets.load(dir); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  if (mode == "offscreen") return offscreen(dir, assets);
  if (mode == "window" || mode == "bigwindow") return window(dir, assets, mode == "bigwindow");
  if (mode == "bench") return bench(assets);
  if (mode == "idle") return idle(assets);
  if (mode == "checks") return checks(dir, assets);
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  // Status 2 marks a wrong mode, apart from the 1 used when a run fails.
  return 2;
}
