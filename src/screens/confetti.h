#pragma once
// oConfetti, the burst over a new best: fifty paper pieces that flip, drift,
// fall and spread. It never removes itself; reset does.
#include <array>

#include "platform/colour.h"
#include "platform/object.h"

namespace zl {

class oConfetti final : public Object {
 public:
  static constexpr std::string_view Kind = "oConfetti";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  static constexpr int amount = 50;
  // Positions are relative to the view, so the burst stays put while the
  // shop scrolls.
  std::array<double, amount> cxx{}, cyy{};
  std::array<Colour, amount> ccc{};
  std::array<double, amount> caa{};  // rotation, fixed
  std::array<double, amount> css{};  // horizontal scale: the flip
  std::array<int, amount> c11{};     // 0 growing, 1 shrinking
  std::array<double, amount> cww{};  // flip step
  std::array<double, amount> c00{};  // drift
  std::array<double, amount> c22{};  // fall
  std::array<double, amount> c33{};  // spread factor on x
};

}  // namespace zl
