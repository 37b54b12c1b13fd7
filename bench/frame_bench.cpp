// Headless cost per frame of the whole game loop: the intro, the ready screen
// and rounds played by the bot. Prints figures; it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/bot.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_draw.h"
#include "platform/ini_store.h"
#include "platform/sdl/font_metrics.h"
#include "round/start_game.h"
#include "world/game.h"

using namespace zl;

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::stol(argv[1]) : 20000;
  AssetTable assets;
  if (std::string err = assets.load(std::string(ZL_SOURCE_DIR) + "/assets"); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    return 1;
  }
  // Text measured with the real fonts, as the game does.
  FontMetrics metrics(assets);
  RecordingDraw draw([&](Font f, const std::string& s) { return metrics.width(f, s); });
  HeadlessAudio audio;
  HeadlessBrowser browser;
  HeadlessDialogs dialogs;
  HeadlessScreenshots shots(nullptr);
  auto ini = make_file_ini_store();
  Game g(PlatformKind::Desktop, {&draw, &audio, &browser, &dialogs, &shots, ini.get()}, assets);
  g.seed = 1;
  // A fresh save folder, so every run starts from the factory values.
  char dir[] = "/tmp/zl_bench_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  g.save_dir = dir;
  start_game(g);
  Bot bot;
  using clock = std::chrono::steady_clock;
  auto section = [&](const char* name, long n, bool with_bot) {
    std::size_t calls = 0;
    const auto t0 = clock::now();
    for (long i = 0; i < n; ++i) {
      audio.tick();
      if (with_bot) bot.play(g);
      g.engine.step();
      g.input.end_frame();
      calls += draw.calls().size();
    }
    const double us = std::chrono::duration<double, std::micro>(clock::now() - t0).count() / n;
    std::printf("%-28s %8ld frames  %8.2f us/frame  %6.1f draw calls/frame\n", name, n, us,
                static_cast<double>(calls) / n);
  };
  section("intro (desktop, 4 s)", 240, false);
  section("ready screen", 120, false);
  section("rounds with the bot", frames, true);
  std::printf("score %ld, jumps %ld, rope turns %ld, coins %ld\n", g.s.scr, g.s.hopz, g.s.jumpz,
              g.s.coins);
  std::filesystem::remove_all(dir);
  return 0;
}
