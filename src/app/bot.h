#pragma once
// A player that jumps in time with the ropes, for long runs and benchmarks.
#include <cstdint>

#include "platform/random.h"

namespace zl {

struct Game;
struct InputState;

class Bot {
 public:
  // skill: the chance that a jump is timed right; otherwise the bot jumps too
  // late and trips. Its own generator, so the game's sequence stays the same.
  explicit Bot(double skill = 1, std::uint64_t seed = 1) : skill_(skill) { rng_.seed(seed); }

  // Sets this frame's pointer input from what the ropes and the jumper do.
  void play(Game& g);

 private:
  void replay(Game& g);
  // Presses at (x, y), held for `frames` frames.
  void press(InputState& in, double x, double y, int frames);
  int hold_ = 0;
  int late_ = 0;  // frames left before a mistimed jump
  double skill_;
  Random rng_;
};

}  // namespace zl
