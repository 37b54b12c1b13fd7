/*
 * Builds and runs the shop sheet. On creation it stacks all rows from top to bottom with yy as a
 * running cursor, which afterwards serves as the content height for scrolling. Each late update
 * slides the sheet further up, copies the offset to d and watches for a release on "OK"; the
 * drawing and the rows take their position from d, the rows through shop_drop. Item rows wait for
 * shop_ready, which is set here once the slide ends and cleared on close.
 */
#include "progression/shop.h"

#include "platform/real.h"
#include "progression/catalogue.h"
#include "progression/shop_header.h"
#include "progression/shop_item.h"
#include "screens/lose.h"
#include "world/depths.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr double kCloseRadius = 64;
constexpr double kIntensity = 2;
constexpr std::int64_t kShiftCoins = 10;

oHeader& add_header(Game& g, oShop& shop, std::string text, int type) {
  oHeader* h = g.engine.create<oHeader>(0, shop.yy);
  h->text = std::move(text);
  h->type = type;
  shop.yy += shop.int_;
  return *h;
}

void add_item(Game& g, oShop& shop, int type, int id) {
  oUnlock* u = g.engine.create<oUnlock>(0, shop.yy);
  u->type = type;
  u->ID = id;
  shop.yy += shop.int_;
}
}  // namespace

// With H = 960 and d = 200, rows are drawn 760 below their own y.
double shop_drop(const Game& g) {
  const oShop* shop = g.engine.first<oShop>();
  return shop ? g.H() - shop->d : 0;
}

// Compares the resting y, without the slide. With the view's top at 500 and H = 960, rows between
// 372 and 1588 count, so a card, which reaches 42 to each side of its centre, is dropped only when
// fully out of sight.
bool shop_row_near_view(const Game& g, double y) {
  constexpr double kBand = 128;
  const double top = g.screen.view.y;
  return rgt(y, top - kBand) && rlt(y, top + g.H() + kBand);
}

double pointer_scene_x(const Game& g) {
  return g.input.x + g.screen.view.x;
}
double pointer_scene_y(const Game& g) {
  return g.input.y + g.screen.view.y;
}

void oShop::create(Game& g) {
  depth = depth::kShop;
  g.engine.each<oLose>([](oLose& l) { l.new_ = 0; });
  nav_height = 100;
  int_ = 100;
  // Rows are placed by their centres: the first header lands at 150, the x2 row at 250, the
  // checkbox at 350 and, after the half step back, the first category at 400.
  yy = nav_height + int_ / 2;
  add_header(g, *this, "coin production", -1);
  add_item(g, *this, oUnlock::kCoinProduction, 0);
  oHeader& box = add_header(g, *this, kCheckboxText, -1);
  box.check = 1;
  // The checkbox row is a thin one: the next row follows half a pitch below it.
  yy -= int_ / 2;
  for (int c = 0; c < kCategories; ++c) {
    add_header(g, *this, std::string(kCategoryInfo[c].header), c);
    for (int i = 0; i < kCategoryInfo[c].items; ++i) add_item(g, *this, c, i);
  }
  shiftin = 0;
  d = 0;
  out = 0;
  anim = 0;
  g.s.shop_ready = 0;
  scrolling.enable_scrolling();
  pp = 0;
  g.snd(Sound::sndPress);
}

void oShop::update(Game& g) {
  if (g.s.TESTING == 1 && g.input.key_held("SHIFT")) g.s.coins += kShiftCoins;
  if (rgt(yy, g.H())) scrolling.scroll(g, 0, 0, g.W(), yy, kIntensity, KineticScroll::kVertical);
}

void oShop::late_update(Game& g) {
  GameState& s = g.s;
  const double H = g.H();
  if (rlt(shiftin, H)) {
    // Covers a fifth of the gap to H + 1 each frame: with H = 1000, shiftin goes 0, 200.2, 360.36.
    // Aiming one past H lets it get beyond H, where aiming at H would only creep closer.
    shiftin += (H + 1 - shiftin) / 5;
  } else {
    s.shop_ready = 1;
    // Presses count only after the slide, so letting go of one made earlier cannot close the
    // sheet.
    if (g.input.pressed) pp = 1;
  }
  // The tap sets out at the end of a pass, so the teardown comes one frame later.
  if (out == 1) {
    g.engine.destroy_all<oHeader>();
    g.engine.destroy_all<oUnlock>();
    destroy();
    g.screen.view.y = 0;
    s.shop_ready = 0;
    return;
  }
  d = shiftin;
  coin_frame_ = anim;
  anim += 0.2;
  const Point ok = close_point(g);
  if (g.input.released && pp == 1 &&
      point_distance(pointer_scene_x(g), pointer_scene_y(g), ok.x, ok.y) < kCloseRadius) {
    out = 1;
    g.snd(Sound::sndClick);
  }
}

Point oShop::close_point(const Game& g) const {
  return {32, g.H() - d + 52};
}

// Once slid all the way in, the opaque sheet fills the view, scrolled or not.
bool oShop::covers_view(const Game& g) const {
  return rge(d, g.H());
}

void oShop::draw(const Game& g) const {
  const GameState& s = g.s;
  Draw& dr = g.draw();
  const double W = g.W(), H = g.H();
  const double t = H - d;

  // Reaching down to the view's bottom edge keeps yellow behind the rows however far they are
  // scrolled.
  dr.rect(0, t, W, dr.view().y + H, s.palette.yellow, 1);
  dr.rect(0, t, W, t + nav_height, s.palette.orange, 1);

  dr.set_alpha(1);
  dr.set_colour(kPureWhite);
  dr.set_valign(VAlign::Middle);
  dr.set_font(Font::fntCoins);
  dr.set_halign(HAlign::Left);
  const Point ok = close_point(g);
  draw_text_shadow(dr, ok.x, ok.y, "OK");
  dr.set_halign(HAlign::Right);
  draw_text_shadow(dr, W - 72, t + 52, commas(s.coins));
  dr.sprite(Spr::sCoin, coin_frame_, W - 48, t + 50, 0.5, 0.5, 0, kPureWhite, 1);
  dr.set_font(Font::fntText);
  dr.set_halign(HAlign::Center);
  draw_text_shadow(dr, W / 2, t + 52, "SHOP");
}

void oShop::dump(Json& j) const {
  j["nav_height"] = nav_height;
  j["int"] = int_;
  j["yy"] = yy;
  j["shiftin"] = shiftin;
  j["d"] = d;
  j["pp"] = pp;
  j["out"] = out;
  j["anim"] = anim;
  j["scrolling"] = scrolling.dump();
}

}  // namespace zl
