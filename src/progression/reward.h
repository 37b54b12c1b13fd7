#pragma once
// oReward, the popup of a completed challenge: it drops in, pays the reward on
// a tap and flies out downward.
#include "platform/object.h"

namespace zl {

class oReward : public Object {
 public:
  static constexpr std::string_view Kind = "oReward";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(Game& g) override;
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
};

}  // namespace zl
