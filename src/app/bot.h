#pragma once
// A player that jumps in time with the ropes, for long runs and benchmarks.

namespace zl {

struct Game;

class Bot {
 public:
  // Sets this frame's pointer input from what the ropes and the jumper do.
  void play(Game& g);

 private:
  void replay(Game& g);
  int hold_ = 0;
};

}  // namespace zl
