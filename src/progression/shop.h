#pragma once
// oShop, the shop sheet: it slides up over the round-end screen, shows the bar
// with "OK", "SHOP" and the balance, scrolls its rows and closes from "OK".
// It creates every row when it opens and removes them when it closes.
#include "platform/object.h"
#include "platform/path.h"
#include "screens/scrolling.h"

namespace zl {

class oShop final : public Object {
 public:
  static constexpr std::string_view Kind = "oShop";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void update(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  bool covers_view(const Game& g) const override;
  void dump(Json& j) const override;

  double nav_height = 100;
  double int_ = 100;  // "int": the row pitch
  double yy = 0;      // next row's centre while building, then the content height
  double shiftin = 0;
  double d = 0;
  int pp = 0;
  int out = 0;
  double anim = 0;
  KineticScroll scrolling;

  // The "OK" that closes the sheet, in scene coordinates.
  Point close_point(const Game& g) const;

 private:
  double coin_frame_ = 0;  // anim as this frame draws it
};

// How far below its rest position the sheet and its rows are drawn (H - d).
double shop_drop(const Game& g);
// Whether a row at scene height y is near enough the view to draw and take
// taps: rows far outside it cost nothing.
bool shop_row_near_view(const Game& g, double y);
// The pointer in scene coordinates.
double pointer_scene_x(const Game& g);
double pointer_scene_y(const Game& g);

}  // namespace zl
