/*
 * Seeds the random generator; a set seed, even 0, bypasses the clock.
 */
#include "world/game.h"

#include <chrono>

namespace zl {

void Game::randomize() {
  rng.seed(seed ? *seed
                : static_cast<std::uint64_t>(
                      std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace zl
