#pragma once
// One pointer (left button or first touch) with press, held and release states
// for the current frame, plus the right button, the wheel and keys.
#include <set>
#include <string>

namespace zl {

struct InputState {
  bool pressed = false, held = false, released = false;
  double x = 0, y = 0;          // view coordinates
  double raw_x = 0, raw_y = 0;  // device (window) pixels
  bool rpressed = false, rheld = false, rreleased = false;
  bool wheel_up = false, wheel_down = false;
  std::set<std::string> keys_pressed, keys_held, keys_released;

  bool key_pressed(const std::string& k) const { return keys_pressed.count(k) > 0; }
  bool key_held(const std::string& k) const { return keys_held.count(k) > 0; }
  bool key_released(const std::string& k) const { return keys_released.count(k) > 0; }

  // Clears the one-frame edges, keeping what is held.
  void end_frame() {
    pressed = released = rpressed = rreleased = wheel_up = wheel_down = false;
    keys_pressed.clear();
    keys_released.clear();
  }
};

}  // namespace zl
