/*
 * Shows, sells and equips one shop item per row. refresh copies name, price, ownership and use
 * from the game state into the row, and draw and tap work from those copies, except that the x2
 * row reads s.x2 directly. Buying or equipping an item changes the state, asks every row to
 * refresh through a one-frame timer and queues a save. To tell a tap from a scroll, a row compares
 * the view with a sample from its second timer, and the pointer with the height oControl recorded
 * at the press.
 */
#include "progression/shop_item.h"

#include <sstream>

#include "platform/real.h"
#include "progression/catalogue.h"
#include "progression/save_file.h"
#include "progression/shop.h"
#include "world/depths.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr double kCardHalf = 42, kCardInset = 16, kCardRadius = 16;
constexpr double kPreviewScale = 0.390625, kTileScale = 0.28125;
constexpr double kShadowAlpha = 0.2;

// The physics numbers as the player reads them: 2, 0.8, 1.2.
std::string stat(double v) {
  // Default stream output drops trailing zeros, so 0.8 stays "0.8" where std::to_string would give
  // "0.800000".
  std::ostringstream o;
  o << v;
  return o.str();
}
}  // namespace

void refresh_all_rows(Game& g) {
  // One tap can change two cards, the one taken into use and the one it replaces, so every row
  // reloads its copies.
  g.engine.each<oUnlock>([](oUnlock& u) { u.set_timer(oUnlock::refreshTimer, 1); });
}

void oUnlock::create(Game& g) {
  depth = depth::kShopRow;
  // Before its first sample the row takes the view as it is now, so the x2 row
  // answers a tap straight away.
  last_y = g.screen.view.y;
  // type and ID are filled in after engine.create returns, so the first refresh waits for the
  // timer.
  set_timer(refreshTimer, 1);
  set_timer(viewSampleTimer, 2);
}

void oUnlock::timer(Game& g, int index) {
  if (index == refreshTimer) {
    refresh(g);
  } else if (index == viewSampleTimer) {
    // If the view has moved since this sample, tapped refuses the release as part of a scroll.
    last_y = g.screen.view.y;
    set_timer(viewSampleTimer, 2);
  }
}

void oUnlock::refresh(Game& g) {
  const GameState& s = g.s;
  active = 0;
  // Handled before the lookups because type 5 has no place in the price table: cost has rows 0 to
  // 4.
  if (type == kCoinProduction) {
    name = "x2 Coin Production";
    unlocked = s.x2;
    cost = kCoinProductionCost;
    return;
  }
  name = std::string(item_name(type, ID));
  unlocked = is_owned(s, type, ID) ? 1 : 0;
  if (unlocked == 1 && item_in_use(g.s, type) == ID) active = 1;
  cost = s.cost[type][ID];
  // Hat 0 has no preview, so its tints keep their defaults. The frames from hat_draw_order index
  // tint and must lie in 0 to 3.
  if (type == kHats_ && ID > 0)
    for (int frame : hat_draw_order(ID)) tint[frame] = hat_tint(s, ID, frame);
}

void oUnlock::late_update(Game& g) {
  if (shop_row_near_view(g, y) && tapped(g)) tap(g);
}

void oUnlock::draw(const Game& g) const {
  if (!shop_row_near_view(g, y)) return;
  const double W = g.W();
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double yd = y + shop_drop(g);

  // The x2 card lights from the state itself, as buying it triggers no refresh; the other cards
  // wait for theirs.
  const bool lit = type == kCoinProduction ? s.x2 == 1 : active == 1;
  const Colour fill =
      lit ? s.palette.twitter_blue : merge_colour(s.palette.white, s.palette.twitter_blue, 0.05);
  const Colour ink = lit ? kPureWhite : kShadowGrey;
  d.round_rect(kCardInset, yd - kCardHalf, W - kCardInset, yd + kCardHalf, kCardRadius, fill, 1);

  d.set_font(Font::fntCoins);
  d.set_alpha(1);
  d.set_valign(VAlign::Middle);
  if (type == kCoinProduction) {
    d.set_halign(HAlign::Left);
    d.set_colour(s.x2 == 1 ? s.palette.white : s.palette.blue);
    draw_text_shadow(d, 32, yd, name);
    if (s.x2 == 0) {
      d.set_halign(HAlign::Right);
      d.set_colour(kShadowGrey);
      d.text(W - 32, yd + 2, commas(kCoinProductionCost) + " coins");
    }
  } else {
    if (unlocked == 1) {
      draw_preview(g, yd);
      if (type == kCharacters_) {
        d.set_halign(HAlign::Left);
        d.set_colour(kShadowGrey);
        d.text(116, yd + 2,
               "SPEED " + stat(s._speed[ID]) + "#VERTICAL " + stat(s._vertical[ID]) + "#GRAVITY " +
                   stat(s._gravity[ID]),
               0.5, 0.5);
      }
    } else {
      // The same test as in tap, so the lime lock marks a card the balance can pay for.
      const bool affordable = s.coins >= cost;
      d.sprite(Spr::sLock, affordable ? 1 : 0, W / 2, yd, 1, 1, 0,
               affordable ? s.palette.lime : ink, 1);
      d.set_halign(HAlign::Left);
      d.set_colour(kShadowGrey);
      d.text(32, yd + 4, std::to_string(cost));
    }
    d.set_halign(HAlign::Right);
    d.set_colour(ink);
    d.text(W - 32, yd + 2, shown_name(d, W));
  }
}

// Measures again only when one of its inputs differs from the last call; the starting width of -1
// matches no real view, so the first call measures. The font is read from the draw style and must
// be set beforehand. The returned reference shows the latest cut only.
const std::string& oUnlock::shown_name(Draw& d, double view_w) const {
  Shown& s = shown_;
  const Font f = d.style().font;
  if (s.name != name || s.font != f || s.width != view_w || s.unlocked != (unlocked == 1)) {
    s.cut = cutoff(d, view_w, name, unlocked == 1);
    s.name = name;
    s.font = f;
    s.width = view_w;
    s.unlocked = unlocked == 1;
  }
  return s.cut;
}

// Each piece of the preview goes down twice: first a faint grey copy 4 px
// right and down as its shadow, then itself.
void oUnlock::draw_preview(const Game& g, double y) const {
  Draw& d = g.draw();
  const auto piece = [&](Spr spr, double frame, double x, double py, double scale, Colour c) {
    d.sprite(spr, frame, x + 4, py + 4, scale, scale, 0, kShadowGrey, kShadowAlpha);
    d.sprite(spr, frame, x, py, scale, scale, 0, c, 1);
  };
  switch (type) {
    case kCharacters_:
      // Characters are three frames apart: ID 0 shows frame 1, ID 4 frame 13.
      piece(Spr::sPlayer, 3 * ID + 1, 64, y - 10.5, kPreviewScale, kPureWhite);
      break;
    case kHats_: {
      if (ID == 0) break;
      const Spr spr = hat_sprite(ID);
      // A quarter of the height left after the offset moves the hat down: height 128 and offset 20
      // give y - 12.5 + 27, or y + 14.5.
      const double hy = y - 12.5 + (g.assets.sprite(spr).h - kHatTable[ID].preview_offset) / 4.0;
      for (int frame : hat_draw_order(ID)) piece(spr, frame, 64, hy, kPreviewScale, tint[frame]);
      break;
    }
    case kRopes_:
      // Only a 128 by 8 strip of the rope is drawn, which piece cannot do, so the shadow is placed
      // by hand with the same 4 px shift.
      d.sprite_part(Spr::sRope, ID, 0, 0, 128, 8, 52, y - 0.5, 1, 1, kShadowGrey, kShadowAlpha);
      d.sprite_part(Spr::sRope, ID, 0, 0, 128, 8, 48, y - 4.5, 1, 1, kPureWhite, 1);
      break;
    case kSkies_:
      piece(Spr::sBack, ID, 48, y - 35, kTileScale, kPureWhite);
      break;
    case kGrounds_:
      piece(Spr::sGroundTop, ID, 48, y - 35, kTileScale, kPureWhite);
      break;
    default:
      break;
  }
}

// A release on the card, with neither the sheet nor the pointer having moved.
bool oUnlock::tapped(Game& g) const {
  if (type != kCoinProduction && g.s.shop_ready != 1) return false;
  const double px = pointer_scene_x(g), py = pointer_scene_y(g);
  // pyy is the raw height oControl stored at the press, so a drag that ends at another height is
  // no tap; sideways movement is not looked at.
  return px > kCardInset && px < g.W() - kCardInset && py > y - kCardHalf && py < y + kCardHalf &&
         g.input.released && req(g.screen.view.y, last_y) && req(g.input.raw_y, g.s.pyy);
}

void oUnlock::tap(Game& g) {
  GameState& s = g.s;
  if (type == kCoinProduction) {
    g.snd(Sound::sndClick);
    // At exactly 2000 coins the purchase goes through and leaves 0. Already owned or too dear, the
    // row just clicks.
    if (s.x2 == 0 && s.coins >= kCoinProductionCost) {
      s.x2 = 1;
      s.coins -= kCoinProductionCost;
      save_update(g);
    }
    return;
  }
  if (unlocked == 1) {
    g.snd(Sound::sndClick);
    item_in_use(s, type) = ID;
    refresh_all_rows(g);
    // A choice by hand ends shuffling; otherwise reset would shuffle again for the next round.
    s.shuffle = 0;
    save_update(g);
  } else if (s.coins >= cost) {
    g.snd(Sound::sndBuy);
    // A bought item is put on at once. Flag, use and balance all change before save_update, so one
    // write holds the item together with its payment.
    owned_flags(s, type)[ID] = 1;
    item_in_use(s, type) = ID;
    s.shuffle = 0;
    s.coins -= cost;
    refresh_all_rows(g);
    save_update(g);
  } else {
    g.snd(Sound::sndDenied);
  }
}

void oUnlock::dump(Json& j) const {
  j["type"] = type;
  j["ID"] = ID;
  j["unlocked"] = unlocked;
  j["active"] = active;
  j["cost"] = cost;
  j["name"] = name;
  j["last_y"] = last_y;
  Json tints = Json::array();
  for (const Colour& c : tint) tints.push_back({c.r, c.g, c.b});
  j["tint"] = tints;
}

}  // namespace zl
