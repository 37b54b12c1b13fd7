#include "app/bot.h"

#include <cmath>

#include "round/game.h"
#include "round/player.h"
#include "round/rope.h"

namespace zl {

namespace {
constexpr double kPressX = 320, kPressY = 700;  // inside the jump zone, away from the corners
constexpr int kLead = 6;                        // frames before a bottom pass to take off
constexpr int kHoldFrames = 6;
}  // namespace

void Bot::play(Game& g) {
  InputState& in = g.input;
  if (hold_ > 0 && --hold_ == 0) {
    in.released = true;
    in.held = false;
    return;
  }
  if (hold_ > 0) return;
  const oPlayer* p = g.engine.first<oPlayer>();
  if (!p || p->grounded != 1 || p->lose == 1) return;
  bool soon = g.s.start == 0;  // the first jump starts the round
  g.engine.each<oRope>([&](oRope& r) {
    if (r.okies != 1 || r.up != 0) return;
    const double speed = r.ID == 0 ? g.s.sp : g.s.sp2;
    if (speed <= 0) return;
    const double frames = std::ceil((r.limit_bottom - r.rope_y) / speed) + 1;
    if (frames <= kLead) soon = true;
  });
  if (!soon) return;
  in.x = in.raw_x = kPressX;
  in.y = in.raw_y = kPressY;
  in.pressed = in.held = true;
  hold_ = kHoldFrames;
}

}  // namespace zl
