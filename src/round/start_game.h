#pragma once
// The scene every run starts with, and the hooks that frame it.
namespace zl {

struct Game;

// Starts the scene: the display fitter, then the controller.
void start_game(Game& g);

}  // namespace zl
