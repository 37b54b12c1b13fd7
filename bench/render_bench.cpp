// Rendered cost per frame, screen by screen, next to SDL alone drawing the
// game's own frames. Run it with a display (Xvfb is fine); SDL_RENDER_DRIVER
// picks the renderer. Prints figures and ratios; it asserts nothing.
//
//   zindaloo_render_bench [ROUNDS]      (SDL_RENDER_DRIVER=software|opengl)
//
// The game runs in its own window through the normal 60 Hz loop with a fixed
// seed and scripted input: the ready screen, a Double Dutch round played by
// the bot, the same round paused, the round-end screen, the shop scrolling
// and the shop at rest. A run of the game is traced (sdl_trace.cpp records
// every SDL render and mixer call it makes); the replay of its trace by SDL
// alone (zindaloo_sdl_replay) is its floor. A first run also hashes every
// presented frame, and its replay checks that its frames are the game's, pixel
// for pixel. Then ROUNDS (3) times: the game traced, the game untraced (timed:
// the tracer between it and SDL costs it more), the floor of that round's
// trace, the floor that skips a frame repeating the last one shown, and that
// floor asleep through the steps it then has nothing to do in (its CPU on a
// still screen is the least any window showing these frames and playing this
// sound can take). Figures are medians; ratios are taken pair by pair, then
// the median.
//
//   zindaloo_render_bench --game        one run of the game, figures per screen
//   zindaloo_render_bench --steps [N]   the steps alone, without a window: the
//                                       same script, each frame recorded and
//                                       compared with the last as the window's
//                                       loop does, onto a recording; CPU per step
//                                       per screen, the median of N runs (5)
//
// With ZL_BENCH_TIMES=1 a --game run also prints, on standard error, when each
// screen starts and ends on the monotonic clock, for a profile of one screen:
//   perf record -k CLOCK_MONOTONIC -g zindaloo_render_bench --game, then
//   perf report --time START,END
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/stillness.h"
#include "dummy_audio.h"
#include "headless_game.h"
#include "platform/deferred_draw.h"
#include "platform/sdl/font_metrics.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_canvas.h"
#include "progression/shop.h"
#include "round/start_game.h"
#include "screens/lose.h"
#include "world/game.h"

using namespace zl;

namespace {

enum Screen { kNone = -1, kReady, kRound, kPaused, kRoundEnd, kShop, kShopRest, kScreens };
const char* const kScreenNames[kScreens] = {"ready",     "round (two ropes, bot)", "round paused",
                                            "round end", "shop scrolling",         "shop at rest"};
// Screens that stand still (the rest only move) are held to the deduplicated floor.
constexpr bool kStill[kScreens] = {true, false, true, false, false, true};
constexpr long kFrames = 240;  // measured per screen

double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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
        if (count_ >= kFrames) {
          phase_ = 11;
          count_ = 0;
          return kNone;
        }
        const long t = count_ % 40;
        in.x = 320;
        in.y = 800 - 60.0 * static_cast<double>(t);
        in.pressed = t == 0;
        in.held = t < 10;
        in.released = t == 10;
        return tick(kShop);
      }
      case 11:  // the shop comes to rest, then stands
        if (++count_ < 120) return kNone;
        phase_ = 12;
        count_ = 0;
        [[fallthrough]];
      case 12:
        if (count_ >= kFrames) return kNone;
        return tick(kShopRest);
      default:
        return kNone;
    }
  }
  bool done() const { return phase_ == 8 || (phase_ == 12 && count_ >= kFrames); }
  // Steps before this script presses anything again: it holds still through
  // the ready screen, the pause and the shop at rest.
  long quiet() const {
    if (phase_ == 1 || phase_ == 10 || phase_ == 12) return std::max(0L, kFrames - count_ - 1);
    return 0;
  }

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

// Said to the tracing library, when it is loaded, before every step.
extern "C" void zl_trace_mark(int) __attribute__((weak));

struct Figures {
  std::array<double, kScreens> cpu_ms{};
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
  const char* times = std::getenv("ZL_BENCH_TIMES");
  const bool tell_times = times && *times && *times != '0';
  double cpu0 = 0;
  // As the game's own loop: a still world sleeps until the script moves.
  Stillness still;
  app.set_quiet([&](bool input) { return std::min(still.quiet_steps(g, input), script.quiet()); });
  app.run(
      g.input,
      [&](bool shown) {
        if (script.quiet() == 0) still.input();
        const Screen s = script.before_step(g, bot);
        if (zl_trace_mark) zl_trace_mark(s);
        // The time between two steps of one screen is one frame of it.
        const double cpu = cpu_seconds();
        if (last != kNone && s == last) {
          fig.cpu_ms[s] += (cpu - cpu0) * 1000;
          ++fig.frames[s];
        }
        cpu0 = cpu;
        if (tell_times && s != last) {
          if (last != kNone)
            std::fprintf(stderr, "end %s %.6f\n", kScreenNames[last], monotonic_seconds());
          if (s != kNone)
            std::fprintf(stderr, "start %s %.6f\n", kScreenNames[s], monotonic_seconds());
        }
        last = s;
        const long drawn = frames ? frames->drawn() : 0;
        g.engine.step(shown);
        if (s != kNone && frames) fig.drawn[s] += frames->drawn() - drawn;
        return !script.done();
      },
      -1);
}

// The same script without SDL: what a step costs the game before anything is
// drawn, presented or waited for (the logic, the recording, the comparison with
// the last frame, the look at whether the world stands still).
void run_steps(const AssetTable& assets, Figures& fig) {
  FontMetrics metrics(assets);
  RecordingDraw target([&](Font f, const std::string& s) { return metrics.width(f, s); });
  // Frames compared as a canvas of the window's size draws them, as in the window.
  const std::unique_ptr<SdlCanvas> canvas = SdlCanvas::offscreen(assets, 640, 960);
  if (!canvas) {
    std::fprintf(stderr, "render bench: no offscreen canvas\n");
    std::exit(1);
  }
  DeferredDraw frames(target, [&](DrawCall& call) { canvas->as_drawn(call); });
  HeadlessAudio audio;
  HeadlessBrowser browser;
  HeadlessDialogs dialogs;
  HeadlessScreenshots shots{nullptr};
  auto ini = make_file_save_store();
  Game g(PlatformKind::Desktop, {&frames, &audio, &browser, &dialogs, &shots, ini.get()}, assets);
  const bench::SaveDir save(kSave);
  g.seed = 1;
  g.save_dir = save.path;
  prepare(g);
  start_game(g);
  Bot bot;
  Script script;
  Stillness still;
  while (!script.done()) {
    if (script.quiet() == 0) still.input();
    const Screen s = script.before_step(g, bot);
    const long drawn = frames.drawn();
    const double cpu = thread_cpu_seconds();
    g.engine.step(true);
    if (frames.last_repeated()) still.quiet_steps(g, false);
    if (s != kNone) {
      fig.cpu_ms[s] += (thread_cpu_seconds() - cpu) * 1000;
      ++fig.frames[s];
      fig.drawn[s] += frames.drawn() - drawn;
    }
    g.input.end_frame();
    audio.tick();
  }
}

int report_steps(int runs) {
  const AssetTable assets = bench::source_assets();
  std::array<std::vector<double>, kScreens> us;
  Figures last;
  for (int i = 0; i < runs; ++i) {
    Figures fig;
    run_steps(assets, fig);
    for (int s = 0; s < kScreens; ++s)
      if (fig.frames[s] > 0)
        us[s].push_back(fig.cpu_ms[s] * 1000 / static_cast<double>(fig.frames[s]));
    last = fig;
  }
  std::printf("the steps alone, no window: CPU us per step, median of %d runs (min-max)\n", runs);
  std::printf("%-24s %8s %10s %17s\n", "screen", "new", "us/step", "spread");
  for (int s = 0; s < kScreens; ++s) {
    std::vector<double> v = us[s];
    std::sort(v.begin(), v.end());
    if (v.empty()) continue;
    const double mid = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    char frames[32];
    std::snprintf(frames, sizeof frames, "%ld/%ld", last.drawn[s], last.frames[s]);
    std::printf("%-24s %8s %10.2f %8.2f-%-8.2f\n", kScreenNames[s], frames, mid, v.front(),
                v.back());
  }
  return 0;
}

// One run's figures per screen (or per mark, from the replay).
struct Run {
  std::array<double, kScreens> ms{};
  std::array<long, kScreens> shown{};
  bool ok = false;
};

// Runs a command and reads the "mark S cpu_ms F frames N presents P" lines it prints.
Run run_child(const std::string& cmd, std::string* rest = nullptr) {
  Run r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[256];
  while (std::fgets(line, sizeof line, p)) {
    int s = 0;
    double ms = 0;
    long frames = 0, shown = 0;
    if (std::sscanf(line, "mark %d cpu_ms %lf frames %ld presents %ld", &s, &ms, &frames, &shown) ==
            4 &&
        s >= 0 && s < kScreens) {
      r.ms[s] = ms;
      r.shown[s] = shown;
      r.ok = true;
    } else if (rest) {
      *rest += line;
    }
  }
  r.ok = pclose(p) == 0 && r.ok;
  return r;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int orchestrate(int rounds) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  char tmpl[] = "/tmp/zl-render-bench-XXXXXX";
  if (!mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl, trace = dir + "/game.trace";
  const std::string game = quoted(self) + " --game";
  const std::string traced_game =
      "LD_PRELOAD=" + quoted(ZL_SDL_TRACE_LIB) + " ZL_SDL_TRACE=" + quoted(trace) + " " + game;
  const std::string floor = quoted(ZL_SDL_REPLAY) + " " + quoted(trace);
  std::printf("renderer: %s\n", SDL_getenv("SDL_RENDER_DRIVER") ? SDL_getenv("SDL_RENDER_DRIVER")
                                                                : "(SDL's default)");
  // The run whose frames are checked is not measured: hashing them costs time.
  const Run traced = run_child("ZL_SDL_TRACE_CHECK=1 " + traced_game);
  std::string check;
  const Run checked = run_child(floor + " --check", &check);
  if (!traced.ok || !checked.ok) {
    std::fprintf(stderr, "render bench: the traced run or its replay failed\n");
    return 1;
  }
  long presents = 0, same = 0;
  std::sscanf(check.c_str(), "check presents %ld same %ld", &presents, &same);
  std::printf(
      "floor: the game's own SDL calls replayed; %ld of %ld presented frames "
      "pixel-identical to the game's\n",
      same, presents);
  std::array<std::vector<double>, kScreens> g_ms, f_ms, d_ms, i_ms, gf, gd;
  std::array<long, kScreens> g_shown{}, d_shown{};
  for (int i = 0; i < rounds; ++i) {
    // Each round's floor draws that round's frames: a game that falls behind
    // draws fewer, and so does its floor. The game is timed as players run
    // it, without the tracer between it and SDL: a traced run costs more.
    const Run tr = run_child(traced_game), gr = run_child(game), fr = run_child(floor),
              dr = run_child(floor + " --dedupe"), ir = run_child(floor + " --dedupe --idle");
    if (!tr.ok || !gr.ok || !fr.ok || !dr.ok || !ir.ok) {
      std::fprintf(stderr, "render bench: round %d failed\n", i + 1);
      return 1;
    }
    for (int s = 0; s < kScreens; ++s) {
      g_ms[s].push_back(gr.ms[s]);
      f_ms[s].push_back(fr.ms[s]);
      d_ms[s].push_back(dr.ms[s]);
      i_ms[s].push_back(ir.ms[s]);
      if (fr.ms[s] > 0) gf[s].push_back(gr.ms[s] / fr.ms[s]);
      if (dr.ms[s] > 0) gd[s].push_back(gr.ms[s] / dr.ms[s]);
      g_shown[s] = gr.shown[s];
      d_shown[s] = dr.shown[s];
    }
  }
  std::printf(
      "%d rounds of game / floor / deduplicated floor, %ld frames per screen; CPU ms per "
      "frame (%% of a core at 60 Hz)\n",
      rounds, kFrames);
  std::printf("presents: the game's and the deduplicated floor's in the last round\n");
  std::printf(
      "idle floor: the deduplicated floor asleep through the steps it has nothing to do in "
      "(the least a window showing these frames and playing this sound can take)\n");
  std::printf("%-24s %9s %15s %15s %7s %15s %7s %15s %s\n", "screen", "presents", "game", "floor",
              "ratio", "dedupe floor", "ratio", "idle floor", "goal");
  for (int s = 0; s < kScreens; ++s) {
    const double g = median(g_ms[s]), f = median(f_ms[s]), d = median(d_ms[s]),
                 id = median(i_ms[s]);
    const double rf = median(gf[s]), rd = median(gd[s]);
    const auto pct = [](double ms) { return ms * 60 / 10; };
    char gs[32], fs[32], ds[32], is[32];
    std::snprintf(gs, sizeof gs, "%.3f (%.1f%%)", g, pct(g));
    std::snprintf(fs, sizeof fs, "%.3f (%.1f%%)", f, pct(f));
    std::snprintf(ds, sizeof ds, "%.3f (%.1f%%)", d, pct(d));
    std::snprintf(is, sizeof is, "%.3f (%.1f%%)", id, pct(id));
    char ps[32];
    std::snprintf(ps, sizeof ps, "%ld/%ld", g_shown[s], d_shown[s]);
    std::printf("%-24s %9s %15s %15s %7.2f %15s %7.2f %15s %s\n", kScreenNames[s], ps, gs, fs, rf,
                ds, rd, is, kStill[s] ? "<= 1.00 x dedupe" : "<= 1.10 x floor");
  }
  std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  zl::bench::use_dummy_audio_unless_asked();
  if (argc > 1 && std::string(argv[1]) == "--game") {
    const AssetTable assets = bench::source_assets();
    Figures fig;
    run_game(assets, fig);
    for (int s = 0; s < kScreens; ++s)
      std::printf("mark %d cpu_ms %.4f frames %ld presents %ld\n", s,
                  fig.frames[s] ? fig.cpu_ms[s] / static_cast<double>(fig.frames[s]) : 0.0,
                  fig.frames[s], fig.drawn[s]);
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--steps")
    return report_steps(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  return orchestrate(rounds);
}
