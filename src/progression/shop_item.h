#pragma once
// oUnlock, one item row of the shop (or the double-coin row): a card with the
// item's preview or lock, its name and price; a tap equips or buys it.
#include <array>
#include <cstdint>
#include <string>

#include "platform/assets.h"
#include "platform/colour.h"
#include "platform/draw.h"
#include "platform/object.h"

namespace zl {

class oUnlock final : public Object {
 public:
  static constexpr std::string_view Kind = "oUnlock";
  std::string_view kind() const override { return Kind; }
  enum Timer { refreshTimer, viewSampleTimer };
  std::string_view timer_name(int i) const override {
    return i == refreshTimer ? "refreshTimer" : i == viewSampleTimer ? "viewSampleTimer" : "";
  }
  static constexpr int kCoinProduction = 5;  // type of the x2 row
  static constexpr std::int64_t kCoinProductionCost = 2000;

  void create(Game& g) override;
  void timer(Game& g, int index) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  int type = 0;
  int ID = 0;
  int unlocked = 0;
  int active = 0;
  std::int64_t cost = 0;
  std::string name;
  double last_y = 0;
  std::array<Colour, 4> tint{};  // the hat's layer tints

 private:
  void refresh(Game& g);
  void draw_preview(const Game& g, double y) const;
  bool tapped(Game& g) const;
  void tap(Game& g);
  // The name as shown, cut to fit (measuring it costs more than the rest of
  // the row), and what it was cut for: the name, the font, the view's width.
  struct Shown {
    std::string name, cut;
    Font font = Font::Count;
    double width = -1;
    bool unlocked = false;
  };
  mutable Shown shown_;
  const std::string& shown_name(Draw& d, double view_w) const;
};

// Re-evaluate every item row next frame, after an equip or a purchase.
void refresh_all_rows(Game& g);

}  // namespace zl
