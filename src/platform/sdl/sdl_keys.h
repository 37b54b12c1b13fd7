#pragma once
// The names the game uses for keys ("A", "7", "SHIFT", "F11", "LEFT", ...).
#include <SDL_keycode.h>

#include <string>

namespace zl {

// Empty for keys the game has no name for.
std::string key_name(SDL_Keycode key);

// A game controller's button as the game names it ("PAD_A", "PAD_START"), or
// empty for buttons the game does not use.
std::string pad_button_name(int button);

}  // namespace zl
