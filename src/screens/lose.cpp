/*
 * Runs the round-end screen from picking its message to its own removal. Creation fixes the
 * message and the badge from the game state and starts a timer; until that fires, nothing moves or
 * is drawn. The timer creates the buttons and sets ooo, after which each late update eases the
 * offsets that the drawing applies. Once s.redo is 1, a second set of offsets carries the texts
 * and corners outwards, and then the buttons and the screen are destroyed.
 */
#include "screens/lose.h"

#include "online/achievements.h"
#include "online/sharing.h"
#include "platform/real.h"
#include "progression/catalogue.h"
#include "progression/reward.h"
#include "progression/shop.h"
#include "screens/button.h"
#include "world/depths.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr std::array<const char*, 10> kNormal = {
    "GAME OVER",   "TRY AGAIN",     "AWW, SHUCKS!", "JUMP IN",     "KEEP TRYING!",
    "GET BACK UP", "SKIPPTY DO DA", "OUCH!",        "YOU TRIPPED", "NICE TRY"};
constexpr std::array<const char*, 10> kBest = {"WOOHOO!", "GREAT JOB", "SUPERB", "YAY",
                                               "AWESOME", "NICE ONE",  "SWEET!", "WHOA!",
                                               "NEAT",    "THE BEST"};
}  // namespace

// Later tests override earlier ones: a score of 666 wins over the time-up text, which wins over
// the new-best list. All ten slots are filled in each case, so the random index picked in create
// stays valid.
std::array<std::string, 10> lose_messages(int best, int time_up, std::int64_t score) {
  std::array<std::string, 10> out;
  for (int i = 0; i < 10; ++i) out[i] = best == 1 ? kBest[i] : kNormal[i];
  if (time_up == 1) out.fill("TIME'S UP!");
  if (score == 666) out.fill("THE BEAST");
  return out;
}

// Index 0 of each category is skipped, and an item that costs exactly the balance counts as
// affordable.
int new_item_available(const GameState& s) {
  for (int c = 0; c < kCategories; ++c)
    for (int i = 1; i < kCategoryInfo[c].items; ++i)
      if (!is_owned(s, c, i) && s.cost[c][i] <= s.coins) return 1;
  return 0;
}

void oLose::create(Game& g) {
  const GameState& s = g.s;
  depth = depth::kLose;
  msg = lose_messages(s.best, s.TU, s.scr);
  m = static_cast<int>(g.rng.range(0, 9));
  alpha = 0;
  in = g.W();
  f = 0;
  sw = g.assets.sprite(Spr::sCircle).w;
  axe = aa = gy = 0;
  set_timer(buttonsTimer, FRAME_RATE / 2);
  ooo = 0;
  new_ = new_item_available(s);
  tt = 0;
}

void oLose::timer(Game& g, int index) {
  if (index != buttonsTimer) return;
  const double W = g.W(), H = g.H();
  struct Place {
    int id;
    double x, y;
  };
  // The ids are the oButton roles. On a 640 by 960 view, replay (0) lands at 320, 784 and share
  // (3) at 320, 624.
  const Place places[] = {{5, W / 4 + 12, 0.75 * H + 168},    {6, W / 4 + 12, 0.75 * H - 48},
                          {2, 0.75 * W + 64, 0.75 * H + 128}, {4, 0.75 * W + 64, 0.75 * H},
                          {3, W / 2, 0.75 * H - 96},          {0, W / 2, 0.75 * H + 64}};
  for (const Place& p : places) {
    oButton* b = g.engine.create<oButton>(p.x, p.y);
    b->ID = p.id;
    b->depth = p.id == 0 ? depth::kButtonTop : depth::kButton;
  }
  ooo = 1;
  rating_prompt(g);
}

void oLose::late_update(Game& g) {
  tt += 1;
  if (ooo != 1) return;
  const GameState& s = g.s;
  const double W = g.W(), H = g.H();
  const double circle = g.assets.sprite(Spr::sCircle).w;

  // The closing. aa gains 0.05 a frame up to 0.5, so it lasts about ten frames before the buttons
  // and this screen go.
  if (s.redo == 1) {
    if (rlt(axe, circle)) axe += circle / 5;
    if (rlt(aa, 0.5)) {
      aa += 0.05;
    } else {
      g.engine.destroy_all<oButton>();
      destroy();
    }
    if (rlt(gy, H)) gy += (H + 64 - gy) / 5;
  }
  // Each step takes a fifth of the distance to -1, not to 0, so the offset really reaches 0
  // instead of creeping towards it: 99 becomes 79, and 4 becomes 3.
  if (rgt(sw, 0)) sw -= (sw + 1) / 5;
  if (rgt(in, 0)) {
    in -= (in + 1) / 5;
    // The blink counter restarts until the texts have arrived, so the record line cannot show
    // while they slide in.
    f = 0;
  }
  if (rlt(alpha, 0.2)) alpha += 0.01;
  f += 1;
  if (f > FRAME_RATE) f = 0;

  const bool covered = g.engine.exists<oReward>() || g.engine.exists<oShop>();
  if (g.input.held && g.input.x > W - 128 && g.input.y < 128 && !covered &&
      leaderboard_corner_shown(g))
    leaderboard_corner(g);
  // Holding the shop corner opens the shop once; the popup keeps it shut, and so
  // does the closing sequence: a shop opened then would outlive this screen and
  // hide the next round.
  if (s.redo == 0 && g.input.held && g.input.x < 200 && g.input.y < 200 &&
      !g.engine.exists<oShop>() && !g.engine.exists<oReward>())
    g.engine.create<oShop>(0, 0);
}

void oLose::draw(const Game& g) const {
  if (ooo != 1) return;
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double W = g.W(), H = g.H();

  d.rect(d.view().x, d.view().y, d.view().x + W, d.view().y + H, kPureWhite,
         std::clamp(alpha - aa, 0.0, 1.0));
  d.set_alpha(1);
  d.set_font(Font::fntLose);
  d.set_colour(s.palette.red);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  // The message comes from the left and leaves to the right, while the challenge line comes from
  // the right and leaves upwards.
  draw_text_shadow(d, W / 2 - in + gy, H / 3, msg[m]);

  if (s.best == 1 && f > 0.25 * FRAME_RATE) {
    d.set_font(Font::fntText);
    d.set_colour(s.palette.yellow);
    draw_text_shadow(d, W / 2, H / 3 - 96 - gy, "NEW RECORD!");
  }

  d.set_font(Font::fntCoins);
  d.set_colour(s.palette.white);
  d.set_valign(VAlign::Top);
  const std::string line =
      s.challenge >= 1 && s.challenge <= kChallenges
          ? "Challenge " + std::to_string(s.challenge) + " of 50##" + s.challenge_text[s.challenge]
          : "More challenges coming soon!";
  draw_text_shadow(d, W / 2 + in, H / 3 + 72 - gy, line);

  draw_corners(g);
}

void oLose::draw_corners(const Game& g) const {
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double W = g.W();
  // One offset serves both arrival and closing: sw shrinks as the corners come in, axe grows as
  // they go. The left corner subtracts it from x and y, the right one adds it to x and subtracts
  // it from y.
  const double off = sw + axe;

  d.sprite(Spr::sCircle, 0, 64 - off, 64 - off, 1, 1, 0, s.palette.yellow, 1);
  d.sprite(Spr::sStore, 1, 80 - off, 80 - off, 1, 1, 0, s.palette.brown, 1);
  d.sprite(Spr::sStore, 0, 80 - off, 80 - off, 1, 1, 0, s.palette.red, 1);
  d.set_font(Font::fntCoins);
  d.set_colour(s.palette.white);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  d.text(83 - off, 118 - off, "shop");

  if (leaderboard_corner_shown(g)) {
    const int gc = g.kind == PlatformKind::IOS ? 0 : g.kind == PlatformKind::Android ? 1 : 2;
    d.sprite(Spr::sCircle, 0, W + off, 0 - off, 1, 1, 0, kPureWhite, 1);
    d.sprite(Spr::sGC, gc, W - 50 + off, 50 - off, 0.5, 0.5, 0, kPureWhite, 1);
  }

  if (new_ == 1) {
    d.sprite(Spr::sNew, 0, 144 - off, 144 - off, 0.5, 0.5, static_cast<double>(tt));
    d.sprite(Spr::sNew, 1, 144 - off, 144 - off, 0.5, 0.5);
  }
}

void oLose::dump(Json& j) const {
  j["msg"] = msg;
  j["m"] = m;
  j["alpha"] = alpha;
  j["in"] = in;
  j["f"] = f;
  j["sw"] = sw;
  j["axe"] = axe;
  j["aa"] = aa;
  j["gy"] = gy;
  j["ooo"] = ooo;
  j["new"] = new_;
  j["tt"] = tt;
}

}  // namespace zl
