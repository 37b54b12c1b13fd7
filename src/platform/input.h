#pragma once
// One pointer (left button or first touch) with press, held and release states
// for the current frame, plus the right button, the wheel and keys.
//
// Every backend feeds the pointer through device_move, device_press and
// device_release; a key or pad button may stand in for it (proxy_press), as
// the desktop key habits do. Either way a release that arrives in its press's
// own frame takes effect in the next frame, so the rules always see the press
// held for one frame: a quick click or a touchpad tap still presses.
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
  // The key or pad button that holds the pointer, or "" when the device does.
  std::string held_by;
  // The pointer reported something this frame (a move, a press, a release).
  // Devices report only changes, and not in step with the frames: a frame
  // without a report says nothing about the pointer, it has not paused.
  bool pointer_news = false;
  // The window or page went out of sight or lost focus this frame: a running
  // round pauses, as a press on the pause control would pause it.
  bool suspended = false;

  bool key_pressed(const std::string& k) const { return keys_pressed.count(k) > 0; }
  bool key_held(const std::string& k) const { return keys_held.count(k) > 0; }
  bool key_released(const std::string& k) const { return keys_released.count(k) > 0; }

  // The device pointer moved. While a key holds the pointer it stays where
  // the key put it; the device's place is taken up once the key lets go.
  void device_move(double vx, double vy, double rx, double ry) {
    dev_x_ = vx, dev_y_ = vy, dev_raw_x_ = rx, dev_raw_y_ = ry;
    if (held_by.empty()) {
      x = vx, y = vy, raw_x = rx, raw_y = ry;
      pointer_news = true;
    }
  }
  // The device button went down: it takes the pointer over from any key.
  void device_press() {
    held_by.clear();
    x = dev_x_, y = dev_y_, raw_x = dev_raw_x_, raw_y = dev_raw_y_;
    press();
  }
  void device_release() {
    if (held_by.empty()) release();
  }
  // A key standing in for a press at view point (vx, vy); ignored while the
  // pointer is already held.
  void proxy_press(const std::string& by, double vx, double vy) {
    if (held) return;
    held_by = by;
    x = raw_x = vx;
    y = raw_y = vy;
    press();
  }
  void proxy_release(const std::string& by) {
    if (!by.empty() && held_by == by && held) release();
  }

  // Clears the one-frame edges, keeping what is held; a release held back
  // until its press had its frames happens now.
  void end_frame() {
    pressed = released = rpressed = rreleased = wheel_up = wheel_down = pointer_news = suspended =
        false;
    keys_pressed.clear();
    keys_released.clear();
    if (held) ++held_frames_;
    if (release_due_ && held_frames_ >= 1) {
      release_due_ = false;
      released = pointer_news = true;
      held = false;
    } else if (!held && !held_by.empty()) {
      held_by.clear();
      x = dev_x_, y = dev_y_, raw_x = dev_raw_x_, raw_y = dev_raw_y_;
    }
  }

 private:
  void press() {
    pressed = held = pointer_news = true;
    release_due_ = false;
    held_frames_ = 0;
  }
  void release() {
    if (held && held_frames_ < 1) {
      release_due_ = true;  // the press must be seen held for a frame first
      return;
    }
    released = pointer_news = true;
    held = false;
  }
  bool release_due_ = false;
  int held_frames_ = 0;  // frames the press has been seen held
  double dev_x_ = 0, dev_y_ = 0, dev_raw_x_ = 0, dev_raw_y_ = 0;
};

}  // namespace zl
