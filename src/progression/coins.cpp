#include "progression/coins.h"

#include "platform/real.h"
#include "round/controller.h"
#include "round/modes.h"
#include "round/player.h"
#include "screens/lose.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

namespace {
constexpr double kBankMargin = 32;
constexpr std::int64_t kDiamondWorth = 25;

// A coin shrinks as it nears the bank point.
double bank_scale(const Game& g, double x, double y) {
  return point_distance(x, y, g.W() - kBankMargin, g.H() - kBankMargin) / g.H();
}

// One of n equally likely outcomes is a coin.
bool one_in(Game& g, std::int64_t n) {
  return g.rng.range(1, n) == 1;
}
}  // namespace

double coin_chance(int mode, std::int64_t score) {
  if (!mode_rule(mode).coins) return 0;
  if (score > 50) return 1;
  if (score > 40) return 1.0 / 2;
  if (score > 20) return 1.0 / 3;
  return 1.0 / 4;
}

void spawn_coin(Game& g) {
  // The base roll is always drawn, so the generator advances the same way in every mode.
  bool coin = one_in(g, 4);
  if (!mode_rule(g.s.mode).coins) return;
  const std::int64_t score = g.s.scr;
  if (score > 20) coin = one_in(g, 3);
  if (score > 40) coin = one_in(g, 2);
  if (score > 50) coin = true;
  if (coin && !g.engine.exists<oLose>()) {
    const oPlayer* p = g.engine.first<oPlayer>();
    g.engine.create<oCoin>(g.W() / 2, p ? p->y : g.H() / 2);
  }
}

void oCoin::create(Game& g) {
  depth = depth::kCoin;
  frame_speed = 0.25;
  vspeed = -10;
  gravity = 0.8;
  diamond = static_cast<int>(g.rng.range(0, 500));
  // Sized for its place already, so its first frame does not pop.
  xscale = yscale = bank_scale(g, x, y);
  if (is_diamond()) g.snd(Sound::sndDiamond);
}

void oCoin::update(Game& g) {
  const double bank_x = g.W() - kBankMargin, bank_y = g.H() - kBankMargin;
  if (rgt(y, bank_y)) {
    if (oControl* c = g.engine.first<oControl>()) c->mscale = 0.1;
    g.s.coins += is_diamond() ? kDiamondWorth : 1;
    g.snd(Sound::sndCoin);
    destroy();
    return;
  }
  if (rlt(x, bank_x)) x += (bank_x - x) / 20;
  xscale = yscale = bank_scale(g, x, y);
}

void oCoin::draw(const Game& g) const {
  if (is_diamond())
    g.draw().sprite(Spr::sDiamond, 0, x, y, xscale, yscale);
  else
    g.draw().sprite(Spr::sCoin, frame, x, y, xscale, yscale);
}

}  // namespace zl
