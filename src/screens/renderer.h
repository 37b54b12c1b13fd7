#pragma once
// oRenderer draws over the scene: the pause control with its veil, the timed
// mode's countdown and, last of all, the white flash that ends the intro (and
// starts the music).
#include "platform/object.h"

namespace zl {

class oRenderer final : public Object {
 public:
  static constexpr std::string_view Kind = "oRenderer";
  // The pause control's centre in the view.
  static constexpr double kControlX = 64, kControlY = 64;
  std::string_view kind() const override { return Kind; }
  enum Timer { fadeTimer };
  std::string_view timer_name(int i) const override { return i == 0 ? "fadeTimer" : ""; }

  void create(Game& g) override;
  void timer(Game& g, int index) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;
  // Pauses a running round that is not paused yet, as the pause control does
  // (the window went out of sight: the jumper resumes the way it was going).
  void pause_round(Game& g);

  int ch = 0;
  double wait = 30;
  double xs = 0;
  int in = 0;
  double alpha = 0;
  double aaa = 1;
  int ff = 0;
  // Which way the jumper was going when paused: -1 up, 1 down. save_vspeed
  // keeps only the size, and a resumed jump must not turn round.
  int vdir = 1;

 private:
  void pause_control(Game& g);
  void blink(Game& g);
  void flash(Game& g);
  void draw_pause(const Game& g) const;
  void draw_countdown(const Game& g) const;
  void draw_flash(const Game& g) const;

  // What this frame shows, as the late update found it before acting on a press.
  bool control_shown_ = false, paused_shown_ = false;
};

// The countdown text: whole seconds left, two digits, then "s".
std::string countdown_text(int seconds);

}  // namespace zl
