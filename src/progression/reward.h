#pragma once
// oReward, the popup of a completed challenge: it drops in, pays the reward on
// a tap and flies out downward.
#include "platform/object.h"

namespace zl {

class oReward final : public Object {
 public:
  static constexpr std::string_view Kind = "oReward";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override {
    j["in"] = in;
    j["pressed"] = pressed;
    j["aaa"] = aaa;
    j["anim"] = anim;
  }

  double in = 0;
  int pressed = 0;
  double aaa = 0;
  double anim = 0;

 private:
  double spin_anim_ = 0;  // anim as this frame's spinning rays draw it
};

}  // namespace zl
