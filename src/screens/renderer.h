#pragma once
// oRenderer draws over the scene: the white flash that ends the intro (and
// starts the music), the pause control and the timed mode's countdown.
#include "platform/object.h"

namespace zl {

class oRenderer : public Object {
 public:
  static constexpr std::string_view Kind = "oRenderer";
  std::string_view kind() const override { return Kind; }
  enum Timer { fadeTimer };
  std::string_view timer_name(int i) const override { return i == 0 ? "fadeTimer" : ""; }

  void create(Game& g) override;
  void timer(Game& g, int index) override;
  void draw(Game& g) override;
  void dump(Json& j) const override;

  int ch = 0;
  double wait = 30;
  double xs = 0;
  int in = 0;
  double alpha = 0;
  double aaa = 1;
  int ff = 0;
};

}  // namespace zl
