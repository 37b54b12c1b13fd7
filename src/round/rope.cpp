/*
 * Swings one or two ropes by moving a single height, rope_y, between two limits, and judges the
 * jumper when a rope turns at the bottom. Creation only sets numbers; a timer then builds the
 * curve and sets okies, which swinging and drawing wait for. Rope 0 leads: it changes the speeds,
 * ends the rewind after a replay and shares its height through ry1. A trip sets the jumper's lose
 * and calls settle_round, whose round-end screen stops scoring and speed changes while it exists.
 */
#include "round/rope.h"

#include <algorithm>
#include <cmath>

#include "platform/real.h"
#include "progression/coins.h"
#include "round/controller.h"
#include "round/modes.h"
#include "round/player.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "world/game.h"

namespace zl {

namespace {
constexpr double kClearHeight = 12;  // how far above standing a pass is cleared
constexpr double kBounce = -5;
}  // namespace

void oRope::create(Game& g) {
  ID = 0;
  offset = 256, difference = 32, vertical = 96;
  mid = g.H() / 2 - vertical;
  limit_top = mid - PH - difference;
  limit_bottom = mid + PH + difference;
  rope_y = limit_bottom;
  up = 1;
  depth = -2;
  t = 0;
  vis = 1.5;
  darken = 0;
  az = 0;
  okies = 0;
  g.s.ry1 = mid;
  set_timer(ropeSetupTimer, 1);
}

void oRope::timer(Game& g, int index) {
  if (index != ropeSetupTimer) return;
  if (mode_rule(g.s.mode).ropes == 2 && ID == 0) {
    oRope* second = g.engine.create<oRope>(x, y);
    // The new rope gets its ID here, before its own timer fires, so it does not make a third. It
    // starts at the top, opposite rope 0.
    second->ID = 1;
    second->rope_y = second->limit_top;
  }
  const double cx = g.W() / 2;
  rope = Path({{cx - offset, mid}, {cx, rope_y}, {cx + offset, mid}}, 4);
  okies = 1;
}

void oRope::update(Game& g) {
  GameState& s = g.s;
  if (s.pause == 1) return;
  t += 1;
  const bool lost = g.engine.exists<oLose>();

  // The rewind brings rope 0 to the bottom and rope 1 to the top. Rope 0 then waits there until
  // the round-end screen is gone before it clears redo and starts the round afresh.
  if (s.redo == 1) {
    if (ID == 0) {
      if (rlt(rope_y, limit_bottom)) {
        rope_y += s.sp;
      } else {
        rope_y = limit_bottom;
        if (!lost) {
          s.redo = 0;
          reset(g);
          if (oPlayer* p = g.engine.first<oPlayer>()) {
            p->vspeed = kBounce;
            p->hold = 0;
            p->lose = 0;
          }
          dust(g);
        }
      }
    } else if (rgt(rope_y, limit_top)) {
      rope_y -= s.sp;
    } else {
      rope_y = limit_top;
    }
  }

  if (okies == 1 && s.redo == 0 && s.start == 1) swing(g);
  if (okies == 1) rope.set_point(1, {g.W() / 2, rope_y});
  if (!g.engine.exists<oLose>()) {
    // From 1.5 the rope stays fully opaque for 50 updates, as drawing caps alpha at 1, then fades
    // out over 100 more.
    if (s.start == 1) vis -= 0.01;
    if (!mode_rule(s.mode).fading) vis = 1;
    apply_fixed_speed(s);
  }
  // Matches the depth of 2 set in swing, where the rope is drawn behind. The shade is strongest at
  // mid height: 60 away from mid, darken is 0.8.
  const bool behind = (up == 1 && s.dirr == 1) || (up == 0 && s.dirr == -1);
  if (behind && rlt(limit_top + 8, rope_y) && rlt(rope_y, limit_bottom - 8))
    darken = 1 - std::fabs(rope_y - mid) / 300;
  else
    darken = 0;
  // Relies on rope 0 updating first. With mid at 300 and rope 0 at 380, ry1 is -80 and the
  // mirrored rope goes to 220.
  if (ID == 0) s.ry1 = mid - rope_y;
  if (mode_rule(s.mode).mirrored && ID == 1) rope_y = mid + s.ry1;
}

// The limit is tested before the move, so rope_y may overshoot by less than one step: with a limit
// of 400 and a speed of 20, 390 goes to 410, and the next call reports Bottom.
RopeTurn swing_step(double& rope_y, int& up, double speed, double limit_top, double limit_bottom) {
  if (up == 1) {
    if (rgt(rope_y, limit_top)) {
      rope_y -= speed;
      return RopeTurn::None;
    }
    up = 0;
    return RopeTurn::Top;
  }
  if (rlt(rope_y, limit_bottom)) {
    rope_y += speed;
    return RopeTurn::None;
  }
  up = 1;
  return RopeTurn::Bottom;
}

void oRope::swing(Game& g) {
  GameState& s = g.s;
  depth = (up == 1 ? 2 : -2) * s.dirr;
  switch (swing_step(rope_y, up, ID == 0 ? s.sp : s.sp2, limit_top, limit_bottom)) {
    case RopeTurn::Top: {
      s.grace = 0;
      if (s.x2 == 1) spawn_coin(g);
      oPlayer* p = g.engine.first<oPlayer>();
      // The hat is knocked off only if the jumper is still at top speed as the rope passes
      // overhead.
      if (p && p->max_ach == 1) s.hat_on = 0;
      break;
    }
    case RopeTurn::Bottom:
      bottom_pass(g);
      break;
    case RopeTurn::None:
      break;
  }
}

void oRope::bottom_pass(Game& g) {
  GameState& s = g.s;
  s.jumpz += 1;
  g.snd(Sound::sndRopeTurn);
  // Rope 0 alone does this, so two ropes do not change the speeds twice a cycle.
  if (ID == 0 && !g.engine.exists<oLose>()) apply_turn_rule(s, g.rng);
  oPlayer* p = g.engine.first<oPlayer>();
  if (!p) return;
  // y grows downwards: with the ground at 500, any y above 488 is too low and 488 itself clears.
  if (rgt(p->y, p->ground_y - kClearHeight)) {
    if (p->lose == 0 && s.grace == 0) {
      // Set before settling, so a second rope passing in the same frame only bounces the jumper
      // and the round is settled once.
      p->lose = 1;
      spawn_stars(g);
      settle_round(g);
    } else {
      p->vspeed = kBounce;
      spawn_stars(g);
    }
  } else {
    if (mode_rule(s.mode).point == ModeRule::Point::ClearedPass && !g.engine.exists<oLose>())
      s.scr += 1;
    spawn_coin(g);
  }
}

void oRope::late_update(Game& g) {
  if (okies == 1 && (g.s.knoo == 1 || g.s.knoo == 2)) az += 2;
}

void oRope::draw(const Game& g) const {
  if (okies != 1) return;
  draw_rope(g);
  draw_knobs(g);
}

void oRope::draw_rope(const Game& g) const {
  if (mode_rule(g.s.mode).fading && rle(vis, 0)) return;
  const Colour c = merge_colour(kPureWhite, kShadowGrey, darken / 5);
  const double alpha = std::min(vis, 1.0);
  const std::vector<Point>& pts = rope.points();
  // The stored strip starts without points, so the first draw always builds it. Colour and alpha
  // are compared too because they are baked into the vertices.
  const bool same =
      strip_.colour == c && strip_.alpha == alpha &&
      std::equal(pts.begin(), pts.end(), strip_.points.begin(), strip_.points.end(),
                 [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; });
  if (!same) {
    path_strip(g, rope, 0, 0, 8, Spr::sRope, 1, 1, c, alpha, 20, false, strip_.vertices);
    strip_.points = pts;
    strip_.colour = c;
    strip_.alpha = alpha;
  }
  // The rope's look is chosen here by frame, so changing active_rope needs no new vertices.
  g.draw().strip(Spr::sRope, g.s.active_rope, strip_.vertices, true);
}

void oRope::draw_knobs(const Game& g) const {
  const double ky = g.H() / 2 - vertical;
  g.draw().sprite(Spr::sEnd, g.s.knoo, g.W() / 2 - offset, ky, 1, 1, az);
  g.draw().sprite(Spr::sEnd, g.s.knoo, g.W() / 2 + offset, ky, 1, 1, -az);
}

void oRope::dump(Json& j) const {
  j["ID"] = ID;
  j["offset"] = offset;
  j["difference"] = difference;
  j["vertical"] = vertical;
  j["mid"] = mid;
  j["limit_top"] = limit_top;
  j["limit_bottom"] = limit_bottom;
  j["rope_y"] = rope_y;
  j["up"] = up;
  j["t"] = t;
  j["vis"] = vis;
  j["darken"] = darken;
  j["az"] = az;
  j["okies"] = okies;
  Json pts = Json::array();
  for (const Point& p : rope.points()) pts.push_back(Json::array({p.x, p.y}));
  j["rope"] = pts;
}

// Walks the curve in equal fractions and lays a pair of vertices across it at each stop. A count
// of 3 with 20 segments per point makes 60 segments and 122 vertices. The path must count at least
// one point, as the loop divides by segments.
void path_strip(const Game& g, const Path& path, double xoff, double yoff, double width, Spr sprite,
                double repeat_along, double repeat_across, Colour colour, double alpha,
                int segments_per_point, bool tiled, std::vector<StripVertex>& v) {
  const int segments = path.count() * std::max(1, segments_per_point);
  const double spw = path.length() / g.assets.sprite(sprite).w;
  v.clear();
  v.reserve(2 * (segments + 1));
  double dir = 0;
  // Each point is the next one of the step before: found once.
  Point pn = path.at(0.0);
  for (int i = 0; i <= segments; ++i) {
    const double s = static_cast<double>(i) / segments;
    const Point p = pn;
    pn = path.at(static_cast<double>(i + 1) / segments);
    const double px = xoff + p.x, py = yoff + p.y;
    // The last stop has no next point and keeps the direction of the one before.
    if (i < segments) dir = point_direction(px, py, xoff + pn.x, yoff + pn.y);
    double u = s;
    if (tiled) u *= spw;
    u *= repeat_along;
    const double hw = width / 2;
    // The pair lies at right angles to the curve, half the width to each side: 4 and 4 for a width
    // of 8.
    v.push_back({px + lengthdir_x(hw, dir - 90), py + lengthdir_y(hw, dir - 90), u, repeat_across,
                 colour, alpha});
    v.push_back(
        {px + lengthdir_x(hw, dir + 90), py + lengthdir_y(hw, dir + 90), u, 0, colour, alpha});
  }
}

}  // namespace zl
