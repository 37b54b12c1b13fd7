// What a save costs the frame that asks for it, next to what the write itself
// takes on the save's worker (fsync included), on the disk the save folder is
// on (TMPDIR). Prints figures; it asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "headless_game.h"
#include "progression/save_file.h"
#include "round/start_game.h"

using namespace zl;

int main(int argc, char** argv) {
  const int writes = argc > 1 ? std::stoi(argv[1]) : 200;
  const AssetTable assets = bench::source_assets();
  bench::HeadlessGame game(assets);
  Game& g = game.g;
  start_game(g);
  game.ini->wait();
  using clock = std::chrono::steady_clock;
  const auto us = [](clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
  };
  double frame_sum = 0, frame_max = 0, write_sum = 0, write_max = 0;
  for (int i = 0; i < writes; ++i) {
    g.s.coins = i;
    const auto t0 = clock::now();
    save_update(g);  // what the frame pays
    const auto t1 = clock::now();
    game.ini->wait();  // the write, fsync and rename on the worker
    const auto t2 = clock::now();
    frame_sum += us(t1 - t0), frame_max = std::max(frame_max, us(t1 - t0));
    write_sum += us(t2 - t0), write_max = std::max(write_max, us(t2 - t0));
  }
  std::printf(
      "%d saves: the frame pays %.1f us (at most %.1f); the write takes %.1f us (at most %.1f)\n",
      writes, frame_sum / writes, frame_max, write_sum / writes, write_max);
  return 0;
}
