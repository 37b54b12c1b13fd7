#include "screens/scrolling.h"

#include <cmath>

#include "platform/input.h"
#include "platform/real.h"
#include "world/game.h"

namespace zl {

namespace {

void scroll_axis(ScrollAxis& a, bool pressed, bool held, double p, double& v, double near,
                 double far, double intensity) {
  if (held) {
    const double q = a.previous_position;
    if (pressed || a.direction_changed == 1) {
      a.direction_changed = 0;
      a.get_position = p;
    }
    a.movement_direction = rgt(p, q) ? 1 : rlt(p, q) ? 2 : 0;
    a.momentum = req(intensity, 0) ? 0 : std::fabs(q - p) / intensity;
    // Whole pixels only, so the content stays on the pixel grid while dragged.
    const double step = std::fabs(std::floor(q - p));
    if (rlt(p, a.get_position) && a.movement_direction == 2) {
      if (rlt(v, far))
        v += step;
      else
        a.bounce = 1;
    }
    if (rgt(p, a.get_position) && a.movement_direction == 1) {
      if (rgt(v, near))
        v -= step;
      else
        a.bounce = 2;
    }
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
  double vy = view.y, vx = view.x;
  if (axes != kHorizontal)
    scroll_axis(axis[0], in.pressed, in.held, in.raw_y, vy, top, bottom - view.h, intensity);
  if (axes != kVertical)
    scroll_axis(axis[1], in.pressed, in.held, in.raw_x, vx, left, right - view.w, intensity);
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
                   {"bounce", a.bounce}});
  return out;
}

}  // namespace zl
