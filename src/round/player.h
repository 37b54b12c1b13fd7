#pragma once
// oPlayer, the jumper: press to jump, hold to push higher, gravity brings it
// down; it keeps the timed mode's clock, scores hangtime and wears a hat.
#include "platform/object.h"

namespace zl {

class oPlayer : public Object {
 public:
  static constexpr std::string_view Kind = "oPlayer";
  std::string_view kind() const override { return Kind; }
  int update_rank() const override { return 10; }  // before the ropes

  void create(Game& g) override;
  void update(Game& g) override;
  void draw(Game& g) override;
  void dump(Json& j) const override;

  // Drawn height: PH times the vertical scale.
  double drawn_height() const;

  int stand = 0, jump = 1, sad = 2;
  double ground_y = 0;
  int hold = 0, letgo = 1, lose = 0, max_ach = 0, grounded = 1;
  int tick = 0;
  double __speed = 2, __vertical = 12, __gravity = 0.8;
  double angg = 0, accu = 0;
};

// The jumper's physics for the character in use (or character 0's when the
// own-stats switch is off), and its hat fall renewed.
void correct_speeds(Game& g);
// Three dust puffs at the jumper's feet.
void dust(Game& g);
// Three stars at the jumper's feet.
void spawn_stars(Game& g);

class oDust : public Object {
 public:
  static constexpr std::string_view Kind = "oDust";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(Game& g) override;
  void dump(Json& j) const override { j["alpha"] = alpha; }
  double alpha = 0.5;
};

class oStar : public Object {
 public:
  static constexpr std::string_view Kind = "oStar";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(Game& g) override;
};

}  // namespace zl
