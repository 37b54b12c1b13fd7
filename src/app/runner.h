#pragma once
#include "app/options.h"

namespace zl {

// Runs the game as the options ask: in a window, or headless. Returns the exit code.
int run_game(const Options& o);

}  // namespace zl
