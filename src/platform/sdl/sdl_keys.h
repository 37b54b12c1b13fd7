#pragma once
// The names the game uses for keys ("A", "7", "SHIFT", "F11", "LEFT", ...).
#include <SDL_keycode.h>

#include <string>

namespace zl {

// Empty for keys the game has no name for.
std::string key_name(SDL_Keycode key);

}  // namespace zl
