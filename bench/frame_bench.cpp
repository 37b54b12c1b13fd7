// Headless cost per frame of the whole game loop: the intro, the ready screen
// and rounds played by the bot. Prints figures; it asserts nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/bot.h"
#include "headless_game.h"
#include "round/start_game.h"

using namespace zl;

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::stol(argv[1]) : 20000;
  const AssetTable assets = bench::source_assets();
  bench::HeadlessGame game(assets);
  Game& g = game.g;
  RecordingDraw& draw = game.draw;
  HeadlessAudio& audio = game.audio;
  start_game(g);
  Bot bot;
  using clock = std::chrono::steady_clock;
  // The sections share one game and run in call order, each picking up where the last one stopped,
  // so reordering them changes what is measured.
  auto section = [&](const char* name, long n, bool with_bot) {
    std::size_t calls = 0;
    const auto t0 = clock::now();
    for (long i = 0; i < n; ++i) {
      audio.tick();
      // The bot acts before the step so that the step sees its input; end_frame closes that input
      // only afterwards.
      if (with_bot) bot.play(g);
      g.engine.step();
      g.input.end_frame();
      calls += draw.calls().size();
    }
    // The time covers the whole loop body, including the audio tick and the bot: 240 frames in
    // 12000 us give 50 us per frame.
    const double us = std::chrono::duration<double, std::micro>(clock::now() - t0).count() / n;
    std::printf("%-28s %8ld frames  %8.2f us/frame  %6.1f draw calls/frame\n", name, n, us,
                static_cast<double>(calls) / n);
  };
  section("intro (desktop, 4 s)", 240, false);
  section("ready screen", 120, false);
  section("rounds with the bot", frames, true);
  std::printf("score %ld, jumps %ld, rope turns %ld, coins %ld\n", g.s.scr, g.s.hopz, g.s.jumpz,
              g.s.coins);
  return 0;
}
