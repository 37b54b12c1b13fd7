#pragma once
// oPlayer, the jumper: press to jump, hold to push higher, gravity brings it
// down; it keeps the timed mode's clock, scores hangtime and wears a hat.
#include "platform/object.h"

namespace zl {

class oPlayer final : public Object {
 public:
  static constexpr std::string_view Kind = "oPlayer";
  std::string_view kind() const override { return Kind; }
  int update_rank() const override { return 10; }  // before the ropes

  void create(Game& g) override;
  void update(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  // Drawn height: PH times the vertical scale.
  double drawn_height() const;

  int stand = 0, jump = 1, sad = 2;  // sPlayer frames of the character in use
  double ground_y = 0;               // y when standing
  int hold = 0;                      // 1 while a held press may still push the jump higher
  int letgo = 1;     // 1 when the press was new on landing: a held one never jumps again
  int lose = 0;      // 1 once tripped this round
  int max_ach = 0;   // 1 at the top speed of a jump: the hat may be knocked off
  int grounded = 1;  // 1 while on the ground
  int tick = 0;      // frames towards the timed mode's next second
  // The character's own physics: push per frame, top upward speed, gravity.
  double own_speed = 2, own_vertical = 12, own_gravity = 0.8;
  double angg = 0, accu = 0;  // the falling hat's turn and its fall's growing speed

 private:
  double hat_y_drawn_ = 0, hat_angle_drawn_ = 0;  // the hat as this frame draws it, before its fall
};

// The jumper's physics for the character in use (or character 0's when the
// own-stats switch is off), and its hat fall renewed.
void correct_speeds(Game& g);
// Three dust puffs at the jumper's feet.
void dust(Game& g);
// Three stars at the jumper's feet.
void spawn_stars(Game& g);

class oDust final : public Object {
 public:
  static constexpr std::string_view Kind = "oDust";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override { j["alpha"] = alpha; }
  double alpha = 0.5;
};

class oStar final : public Object {
 public:
  static constexpr std::string_view Kind = "oStar";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(const Game& g) const override;
};

}  // namespace zl
