/*
 * Runs the shop's title rows. A timer counts the owned items into col and amountt, which draw
 * prints, so drawing does not walk the ownership data. The row with check set shows no counter and
 * toggles the checked setting on a press instead. Rows far from the view are neither drawn nor
 * tapped, but their timers keep running.
 */
#include "progression/shop_header.h"

#include "platform/real.h"
#include "progression/catalogue.h"
#include "progression/save_file.h"
#include "progression/shop.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

namespace {
constexpr double kCheckRadius = 32;
}  // namespace

void oHeader::create(Game&) {
  depth = depth::kShopRow;
  // The shop fills in type only after engine.create returns, so the first count waits for the
  // timer.
  set_timer(countTimer, 1);
}

void oHeader::timer(Game& g, int index) {
  if (index != countTimer) return;
  if (type >= 0 && type < kCategories) {
    const int n = kCategoryInfo[type].items;
    col = 0;
    if (type == kHats_) {
      // "No Hat" is nothing to collect.
      const auto flags = owned_flags(g.s, type);
      // With 13 entries, and the first plus two others owned, the title reads "2 of 12".
      for (int i = 1; i < n; ++i) col += flags[i] == 1 ? 1 : 0;
      amountt = n - 1;
    } else {
      for (int i = 0; i < n; ++i) col += is_owned(g.s, type, i) ? 1 : 0;
      amountt = n;
    }
  }
  // Repeats so that a purchase shows up without the item row having to tell the header.
  set_timer(countTimer, 2 * FRAME_RATE);
}

void oHeader::late_update(Game& g) {
  if (check != 1 || !shop_row_near_view(g, y)) return;
  GameState& s = g.s;
  shown_checked_ = s.checked;
  const double yd = y + shop_drop(g);
  if (g.input.pressed &&
      point_distance(pointer_scene_x(g), pointer_scene_y(g), 48, yd - 8) < kCheckRadius) {
    s.checked = s.checked == 1 ? 0 : 1;
    g.snd(Sound::sndClick);
    // Comes after the flip, because save_update takes the values as they are at the call.
    save_update(g);
  }
}

void oHeader::draw(const Game& g) const {
  if (!shop_row_near_view(g, y)) return;
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double yd = y + shop_drop(g);

  d.set_font(Font::fntCoins);
  d.set_colour(kShadowGrey);
  d.set_alpha(1);
  d.set_valign(VAlign::Middle);
  d.set_halign(HAlign::Left);
  if (check == 1) {
    d.sprite(Spr::sCheckbox, shown_checked_, 48, yd - 8, 1, 1, 0, s.palette.blue, 1);
    d.text(72, yd - 8, text, 0.5, 0.5);
    return;
  }
  d.text(32, yd, text);
  if (type >= 0) {
    d.set_halign(HAlign::Right);
    d.text(g.W() - 32, yd, std::to_string(col) + " of " + std::to_string(amountt));
  }
}

void oHeader::dump(Json& j) const {
  j["text"] = text;
  j["type"] = type;
  j["check"] = check;
  j["col"] = col;
  j["amountt"] = amountt;
}

}  // namespace zl
