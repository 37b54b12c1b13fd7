#include "app/bot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/real.h"
#include "progression/reward.h"
#include "round/player.h"
#include "round/rope.h"
#include "screens/button.h"
#include "screens/lose.h"
#include "world/game.h"

namespace zl {

namespace {

constexpr double kPressX = 320, kPressY = 700;  // inside the jump zone, away from the corners
constexpr double kSafe = 13;                    // a little above the 12 px a pass asks for
constexpr int kHorizon = 240;
constexpr int kMaxHold = 16;

// Frames from now (0 = this frame's update) at which each rope makes a bottom pass.
std::vector<int> bottom_passes(const Game& g) {
  std::vector<int> out;
  g.engine.each<oRope>([&](oRope& r) {
    if (r.okies != 1) return;
    double y = r.rope_y;
    int up = r.up;
    const double speed = r.ID == 0 ? g.s.sp : g.s.sp2;
    for (int j = 0; j < kHorizon && speed > 0; ++j)
      if (swing_step(y, up, speed, r.limit_top, r.limit_bottom) == RopeTurn::Bottom)
        out.push_back(j);
  });
  std::sort(out.begin(), out.end());
  return out;
}

// Height above standing after the motion of each frame of a jump pressed now
// and held for `hold` frames; the last entry is the landing.
std::vector<double> jump_heights(const oPlayer& p, int hold) {
  std::vector<double> h;
  double v = 0, y = 0, grav = 0;
  bool pushing = true;
  for (int k = 0; k < kHorizon; ++k) {
    if (k > 0) grav = p.own_gravity;
    if (k == 0) v -= p.own_speed / 2;
    if (pushing && k < hold) {
      if (rgt(v, -p.own_vertical)) {
        v -= p.own_speed;
      } else {
        v = -p.own_vertical;
        pushing = false;
      }
    } else {
      pushing = false;
    }
    v += grav;
    y -= v;
    h.push_back(std::max(y, 0.0));
    if (y <= 0) break;
  }
  return h;
}

double height_at(const std::vector<double>& h, int pass) {
  // The rope tests the height left by the motion of the frame before.
  const int k = pass - 1;
  return k >= 0 && k < static_cast<int>(h.size()) ? h[k] : 0;
}

}  // namespace

void Bot::press(InputState& in, double x, double y, int frames) {
  in.x = in.raw_x = x;
  in.y = in.raw_y = y;
  in.pressed = in.held = true;
  hold_ = frames;
}

// Claims a reward popup once it has arrived; otherwise, once the replay
// button has grown in, presses it and lets go over it.
void Bot::replay(Game& g) {
  if (g.s.redo == 1) return;
  if (const oReward* r = g.engine.first<oReward>()) {
    if (r->pressed == 0 && r->in >= g.H() / 2 - 1) {
      press(g.input, g.W() / 2, g.H() / 2, 1);
    }
    return;
  }
  g.engine.each<oButton>([&](oButton& b) {
    if (b.ID != oButton::kReplay || b.ts <= 0.95 || hold_ > 0) return;
    press(g.input, b.x, b.y, 1);
  });
}

void Bot::play(Game& g) {
  InputState& in = g.input;
  if (hold_ > 0 && --hold_ == 0) {
    in.released = true;
    in.held = false;
    return;
  }
  if (hold_ > 0) return;
  if (late_ > 0) {
    if (--late_ == 0) {
      press(in, kPressX, kPressY, 1);
    }
    return;
  }
  if (g.engine.exists<oLose>()) {
    replay(g);
    return;
  }
  const oPlayer* p = g.engine.first<oPlayer>();
  if (!p || p->grounded != 1 || p->lose == 1 || g.s.pause == 1) return;

  // Before the round, the ropes start swinging with the first jump itself.
  const bool starting = g.s.start == 0;
  const std::vector<int> passes = bottom_passes(g);
  if (passes.empty() || passes[0] < 1) return;
  const int first = passes[0];
  // Frames a full jump needs to be safely high; wait until the pass is that near.
  const std::vector<double> full = jump_heights(*p, kMaxHold);
  int lead = 1;
  while (lead < kHorizon && height_at(full, lead) < kSafe) ++lead;
  if (!starting && first > lead + 1) return;
  const int next = passes.size() > 1 ? passes[1] : kHorizon;
  int hold = 0, fallback = kMaxHold;
  for (int h = 1; h <= kMaxHold && hold == 0; ++h) {
    const std::vector<double> arc = jump_heights(*p, h);
    const int landing = static_cast<int>(arc.size());
    if (starting) {
      // Be down again in time to take off for the first pass.
      if (landing + lead + 2 < first) hold = h;
      continue;
    }
    if (height_at(arc, first) < kSafe) continue;
    if (fallback == kMaxHold) fallback = h;
    // Either land early enough to take off again, or stay up through the next pass.
    if (landing + lead + 2 < next || height_at(arc, next) >= kSafe + 4) hold = h;
  }
  if (hold == 0) hold = starting ? 1 : fallback;
  if (!starting && skill_ < 1 && rng_.real(1) >= skill_) {
    // Off the ground a frame before the pass: far too low to clear it.
    late_ = first - 1;
    if (late_ > 0) return;
    hold = 1;
  }
  press(in, kPressX, kPressY, hold);
}

}  // namespace zl
