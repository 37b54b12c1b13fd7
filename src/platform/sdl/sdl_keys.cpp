/*
 * Maps SDL key codes and controller buttons to the game's names, by range where the codes run in
 * sequence and by a switch for the rest.
 */
#include "platform/sdl/sdl_keys.h"

#include <SDL_gamecontroller.h>

namespace zl {

std::string key_name(SDL_Keycode key) {
  // Key codes, not scancodes, so letters follow the keyboard layout.
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  // Keypad digits have codes of their own outside this range, so they end up with the empty name.
  if (key >= SDLK_0 && key <= SDLK_9)
    return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  // SDLK_F11 is 10 past SDLK_F1, so 1 + 10 gives "F11".
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    // Appended, not "F" + to_string(): GCC 12 at -O3 misreads that as an overlapping copy.
    std::string name = "F";
    return name.append(std::to_string(1 + (key - SDLK_F1)));
  }
  // Left and right modifiers share a name, as do both Enter keys, so a name cannot tell which one
  // was pressed.
  switch (key) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return "SHIFT";
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return "CTRL";
    case SDLK_LALT:
    case SDLK_RALT:
      return "ALT";
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return "RETURN";
    case SDLK_ESCAPE:
      return "ESCAPE";
    case SDLK_SPACE:
      return "SPACE";
    case SDLK_LEFT:
      return "LEFT";
    case SDLK_RIGHT:
      return "RIGHT";
    case SDLK_UP:
      return "UP";
    case SDLK_DOWN:
      return "DOWN";
    default:
      return {};
  }
}

std::string pad_button_name(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "PAD_A";
    case SDL_CONTROLLER_BUTTON_START:
      return "PAD_START";
    default:
      return {};
  }
}

}  // namespace zl
