// Rendered cost per frame, screen by screen, next to SDL drawing the same
// number of sprites with the same renderer. Run it with a display (Xvfb is
// fine); SDL_RENDER_DRIVER picks the renderer. Prints figures and ratios; it
// asserts nothing.
//
//   zindaloo_render_bench            (SDL_RENDER_DRIVER=software|opengl)
//
// The game runs in its own window through the normal 60 Hz loop with a fixed
// seed and scripted input: the ready screen, a Double Dutch round played by
// the bot, the same round paused, the round-end screen and the shop scrolling.
// Frames that only repeat the last one (the pause, the ready screen between
// two pixel steps of its title) are neither drawn nor presented. Draw calls per frame
// come from the same frames run headless first.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "app/bot.h"
#include "dummy_audio.h"
#include "headless_game.h"
#include "platform/deferred_draw.h"
#include "platform/sdl/sdl_app.h"
#include "progression/shop.h"
#include "round/start_game.h"
#include "screens/lose.h"
#include "world/game.h"

using namespace zl;

namespace {

enum Screen { kNone = -1, kReady, kRound, kPaused, kRoundEnd, kShop, kScreens };
const char* const kScreenNames[kScreens] = {"ready", "round (two ropes, bot)", "round paused",
                                            "round end", "shop scrolling"};
constexpr long kFrames = 240;  // measured per screen

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Drives one game through the screens by frame, the same way in both runs:
// returns the screen frame f belongs to (kNone while moving between them).
class Script {
 public:
  Screen before_step(Game& g, Bot& bot) {
    InputState& in = g.input;
    ++frame_;
    switch (phase_) {
      case 0:  // the intro, then the ready screen
        if (frame_ >= 300) return advance(kReady);
        return kNone;
      case 1:
        if (count_ < kFrames) return tick(kReady);
        phase_ = 2;
        count_ = 0;
        [[fallthrough]];
      case 2:  // the bot plays; the second rope joins after its set-up
        bot.play(g);
        if (++count_ < 120) return kNone;
        phase_ = 3;
        count_ = 0;
        [[fallthrough]];
      case 3:
        bot.play(g);
        if (count_ < kFrames) return tick(kRound);
        phase_ = 9;
        count_ = 0;
        [[fallthrough]];
      case 9:  // Escape pauses; the veil comes in, then the screen stands still
        key(in, count_ == 0, count_ == 1);
        if (++count_ < 30) return kNone;
        phase_ = 10;
        count_ = 0;
        [[fallthrough]];
      case 10:
        if (count_ < kFrames) return tick(kPaused);
        key(in, count_ == kFrames, count_ == kFrames + 1);
        if (++count_ < kFrames + 2) return kNone;
        phase_ = 4;
        count_ = 0;
        return kNone;
      case 4:  // the bot stops; wait for the trip and the buttons
        if (!g.engine.exists<oLose>() || ++count_ < 60) return kNone;
        phase_ = 5;
        count_ = 0;
        [[fallthrough]];
      case 5:
        if (count_ < kFrames) return tick(kRoundEnd);
        phase_ = 6;
        count_ = 0;
        [[fallthrough]];
      case 6:  // tap away a reward popup, then hold the shop corner
        if (!g.engine.exists<oShop>()) {
          const bool down = (count_++ / 4) % 2 == 0;
          in.x = count_ % 16 < 8 ? 320 : 100;
          in.y = count_ % 16 < 8 ? 480 : 100;
          in.pressed = down && !in.held;
          in.released = !down && in.held;
          in.held = down;
          if (count_ > 600) phase_ = 8;
          return kNone;
        }
        in.held = false;
        in.released = true;
        phase_ = 7;
        count_ = 0;
        return kNone;
      case 7: {  // drags up the shop, one every 40 frames
        if (count_ >= kFrames) return kNone;
        const long t = count_ % 40;
        in.x = 320;
        in.y = 800 - 60.0 * static_cast<double>(t);
        in.pressed = t == 0;
        in.held = t < 10;
        in.released = t == 10;
        return tick(kShop);
      }
      default:
        return kNone;
    }
  }
  bool done() const { return phase_ == 8 || (phase_ == 7 && count_ >= kFrames); }

 private:
  // Escape goes down or comes up this frame.
  static void key(InputState& in, bool down, bool up) {
    if (down) in.keys_pressed.insert("ESCAPE"), in.keys_held.insert("ESCAPE");
    if (up) in.keys_released.insert("ESCAPE"), in.keys_held.erase("ESCAPE");
  }
  Screen advance(Screen s) {
    phase_ = 1;
    count_ = 0;
    return tick(s);
  }
  Screen tick(Screen s) {
    ++count_;
    return s;
  }
  int phase_ = 0;
  long count_ = 0;
  long frame_ = 0;
};

struct Figures {
  std::array<double, kScreens> cpu_ms{}, wall_ms{}, calls{};
  std::array<long, kScreens> frames{}, drawn{};
};

// Every run starts from the same save: Double Dutch, the bench's two-rope round.
constexpr const char* kSave = "[Save]\nMode = 2\n";

void prepare(Game& g) {
  g.settings.load_file(std::string(ZL_SOURCE_DIR) + "/config/zindaloo.ini");
  g.settings.set("GAMEJOLT_API_ROOT", "http://127.0.0.1:9/api/game/v1_2/");
  g.screen.display_w = 640;
  g.screen.display_h = 960;
}

// The same frames without a window, counting draw calls per screen.
void count_calls(const AssetTable& assets, Figures& fig) {
  bench::HeadlessGame game(assets, kSave);
  Game& g = game.g;
  prepare(g);
  start_game(g);
  Bot bot;
  Script script;
  while (!script.done()) {
    const Screen s = script.before_step(g, bot);
    g.engine.step();
    g.input.end_frame();
    if (s != kNone) fig.calls[s] += static_cast<double>(game.draw.calls().size());
  }
}

void run_game(const AssetTable& assets, Figures& fig) {
  SdlApp app(assets);
  if (std::string err = app.init(); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    std::exit(1);
  }
  HeadlessBrowser browser;
  auto ini = make_file_save_store();
  Services sv{nullptr, &app.audio(), &browser, &app.dialogs(), &app.screenshots(), ini.get()};
  Game g(PlatformKind::Desktop, sv, assets);
  const bench::SaveDir save(kSave);
  g.seed = 1;
  g.save_dir = save.path;
  prepare(g);
  start_game(g);
  if (std::string err = app.open_window(g.screen, "Zindaloo bench"); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    std::exit(1);
  }
  g.sv.draw = &app.draw();
  const auto* frames = dynamic_cast<const DeferredDraw*>(g.sv.draw);
  Bot bot;
  Script script;
  Screen last = kNone;
  double cpu0 = 0;
  auto wall0 = std::chrono::steady_clock::now();
  app.run(
      g.input,
      [&](bool shown) {
        const Screen s = script.before_step(g, bot);
        // The time between two steps of one screen is one frame of it.
        const double cpu = cpu_seconds();
        const auto wall = std::chrono::steady_clock::now();
        if (last != kNone && s == last) {
          fig.cpu_ms[s] += (cpu - cpu0) * 1000;
          fig.wall_ms[s] += std::chrono::duration<double, std::milli>(wall - wall0).count();
          ++fig.frames[s];
        }
        cpu0 = cpu;
        wall0 = wall;
        last = s;
        const long drawn = frames ? frames->drawn() : 0;
        g.engine.step(shown);
        if (s != kNone && frames) fig.drawn[s] += frames->drawn() - drawn;
        return !script.done();
      },
      -1);
}

// SDL alone: n sprites a frame (128 x 128 pixels of one sheet, blended), in a
// window of the same size, through the same kind of 60 Hz loop.
void run_sdl_only(const AssetTable& assets, double n, long frames, double& cpu_ms,
                  double& wall_ms) {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* w =
      SDL_CreateWindow("SDL only", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 960, 0);
  if (const char* drv = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      drv && SDL_strcasecmp(drv, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  const SpriteInfo& info = assets.sprite(Spr::sCircle);
  SDL_Texture* t = IMG_LoadTexture(r, (assets.dir() + "/" + info.file).c_str());
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  const int count = static_cast<int>(n + 0.5);
  const double step = 1.0 / 60;
  const double t0 = cpu_seconds();
  const auto w0 = std::chrono::steady_clock::now();
  auto next = w0;
  for (long f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (int i = 0; i < count; ++i) {
      const SDL_Rect src{0, 0, std::min(128, info.w), std::min(128, info.h)};
      const SDL_Rect dst{(i * 37 + static_cast<int>(f)) % 640 - info.w / 2,
                         (i * 53) % 960 - info.h / 2, info.w, info.h};
      SDL_RenderCopy(r, t, &src, &dst);
    }
    SDL_RenderPresent(r);
    next += std::chrono::microseconds(static_cast<long>(step * 1e6));
    const auto now = std::chrono::steady_clock::now();
    if (next > now)
      SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(next - now).count()));
  }
  cpu_ms = (cpu_seconds() - t0) * 1000 / static_cast<double>(frames);
  wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count() /
      static_cast<double>(frames);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
}

}  // namespace

int main() {
  zl::bench::use_dummy_audio_unless_asked();
  const AssetTable assets = bench::source_assets();
  const char* drv = SDL_getenv("SDL_RENDER_DRIVER");
  std::printf("renderer: %s\n", drv ? drv : "(SDL's default)");
  Figures fig;
  count_calls(assets, fig);
  run_game(assets, fig);
  std::printf("%-24s %7s %7s %9s %9s %9s %9s %7s\n", "screen", "calls", "drawn", "cpu ms", "sdl ms",
              "ratio", "frame ms", "fps");
  for (int s = 0; s < kScreens; ++s) {
    const long n = fig.frames[s];
    if (n == 0) {
      std::printf("%-24s not reached\n", kScreenNames[s]);
      continue;
    }
    const double calls = fig.calls[s] / static_cast<double>(kFrames);
    double sdl_cpu = 0, sdl_wall = 0;
    run_sdl_only(assets, calls, kFrames, sdl_cpu, sdl_wall);
    const double cpu = fig.cpu_ms[s] / static_cast<double>(n);
    const double wall = fig.wall_ms[s] / static_cast<double>(n);
    const double drawn = 100.0 * static_cast<double>(fig.drawn[s]) / static_cast<double>(kFrames);
    std::printf("%-24s %7.1f %6.0f%% %9.2f %9.2f %9.2f %9.2f %7.1f\n", kScreenNames[s], calls,
                drawn, cpu, sdl_cpu, sdl_cpu > 0 ? cpu / sdl_cpu : 0, wall,
                wall > 0 ? 1000 / wall : 0);
  }
  // What a frame that repeats the last one costs next to one that moves.
  if (fig.frames[kPaused] > 0 && fig.frames[kRound] > 0)
    std::printf("still / moving: %.3f (round paused / round)\n",
                (fig.cpu_ms[kPaused] / static_cast<double>(fig.frames[kPaused])) /
                    (fig.cpu_ms[kRound] / static_cast<double>(fig.frames[kRound])));
  return 0;
}
