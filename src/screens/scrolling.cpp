#include "screens/scrolling.h"

#include <cmath>

#include "platform/input.h"
#include "platform/real.h"
#include "world/game.h"

namespace zl {

namespace {

// Held frames without a pointer report after which the pointer counts as
// paused: reports come at the device's rate, not the frames', and a few
// catch-up steps may run between two of them.
constexpr int kPauseFrames = 6;

void scroll_axis(ScrollAxis& a, bool pressed, bool held, bool news, double p, double& v,
                 double near, double far, double intensity) {
  if (held && !pressed && !news && ++a.quiet < kPauseFrames) {
    // No news from the pointer: nothing to follow, and no pause either.
  } else if (held) {
    if (pressed) {
      // A press starts afresh: the jump from where the last drag ended is no
      // motion, so a press never moves the view nor starts a glide.
      a.previous_position = p;
      a.previous_direction = 0;
      a.direction_changed = 0;
      a.carry = 0;
      a.quiet = 0;  // a press is news
    }
    const double q = a.previous_position;
    // The motion of this report spread over the frames since the last one.
    const int frames = a.quiet + 1;
    a.quiet = 0;
    if (pressed || a.direction_changed == 1) {
      a.direction_changed = 0;
      a.get_position = p;
    }
    a.movement_direction = rgt(p, q) ? 1 : rlt(p, q) ? 2 : 0;
    a.momentum = req(intensity, 0) ? 0 : std::fabs(q - p) / frames / intensity;
    if (a.movement_direction != a.previous_direction) a.carry = 0;
    // Whole pixels only, so the content stays on the pixel grid while dragged;
    // the fraction left over is kept for the next step, so the content keeps up
    // with the pointer however finely it reports.
    const double motion = q - p + a.carry;
    const double step = std::trunc(motion);
    bool moved = false;
    if (rlt(p, a.get_position) && a.movement_direction == 2) {
      if (rlt(v, far)) {
        v += step;
        moved = true;
      } else {
        a.bounce = 1;
      }
    }
    if (rgt(p, a.get_position) && a.movement_direction == 1) {
      if (rgt(v, near)) {
        v += step;
        moved = true;
      } else {
        a.bounce = 2;
      }
    }
    a.carry = moved ? motion - step : 0;
    if (a.movement_direction != a.previous_direction && a.previous_direction != 0)
      a.direction_changed = 1;
    a.previous_direction = a.movement_direction;
    a.previous_position = p;
  } else if (rgt(a.momentum, 0)) {
    if (a.movement_direction == 1) {
      if (rgt(v, near)) {
        v -= a.momentum;
        a.momentum -= 1;
      } else {
        a.bounce = 2;
      }
    } else if (a.movement_direction == 2) {
      if (rlt(v, far)) {
        v += a.momentum;
        a.momentum -= 1;
      } else {
        a.bounce = 1;
      }
    }
  }
  // The ease back goes on while the pointer is held, too.
  if (a.bounce == 1) {
    if (rgt(v, far))
      v -= (v - far) / 5;
    else
      a.bounce = 0;
  } else if (a.bounce == 2) {
    if (rlt(v, near))
      v += (near - v) / 5;
    else
      a.bounce = 0;
  }
}

}  // namespace

void KineticScroll::enable_scrolling() {
  axis = {};
}

void KineticScroll::scroll(Game& g, double left, double top, double right, double bottom,
                           double intensity, int axes) {
  scroll(g.input, g.screen.view, left, top, right, bottom, intensity, axes);
}

void KineticScroll::scroll(const InputState& in, Rect& view, double left, double top, double right,
                           double bottom, double intensity, int axes) {
  // The pointer in view units: the content moves 1:1 with the finger whatever
  // the display's pixels per view pixel.
  double vy = view.y, vx = view.x;
  if (axes != kHorizontal)
    scroll_axis(axis[0], in.pressed, in.held, in.pointer_news, in.y, vy, top, bottom - view.h,
                intensity);
  if (axes != kVertical)
    scroll_axis(axis[1], in.pressed, in.held, in.pointer_news, in.x, vx, left, right - view.w,
                intensity);
  view.y = vy;
  view.x = vx;
}

Json KineticScroll::dump() const {
  Json out = Json::array();
  for (const ScrollAxis& a : axis)
    out.push_back({{"previous_position", a.previous_position},
                   {"get_position", a.get_position},
                   {"movement_direction", a.movement_direction},
                   {"previous_direction", a.previous_direction},
                   {"direction_changed", a.direction_changed},
                   {"momentum", a.momentum},
                   {"bounce", a.bounce},
                   {"carry", a.carry},
                   {"quiet", a.quiet}});
  return out;
}

}  // namespace zl
