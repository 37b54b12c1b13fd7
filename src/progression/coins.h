#pragma once
// Coins thrown out of cleared swings; they arc into the bank at the
// bottom-right corner. One in 501 is a diamond worth 25.
#include <cstdint>

#include "platform/object.h"

namespace zl {

// Rolls the coin chance and throws a coin when it comes up.
void spawn_coin(Game& g);
// The chance of a coin per roll (0 in the modes without coins).
double coin_chance(int mode, std::int64_t score);

class oCoin final : public Object {
 public:
  static constexpr std::string_view Kind = "oCoin";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override { j["diamond"] = diamond; }

  static constexpr int kDiamondRoll = 69;
  int diamond = 0;
  bool is_diamond() const { return diamond == kDiamondRoll; }
};

}  // namespace zl
