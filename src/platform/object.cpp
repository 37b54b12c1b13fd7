/*
 * Stores an object's velocity only as hspeed and vspeed, which set_motion fills and from which
 * speed() and direction() are recomputed.
 */
#include "platform/object.h"

#include <cmath>

#include "platform/real.h"

namespace zl {

void Object::set_motion(double speed, double direction) {
  hspeed = lengthdir_x(speed, direction);
  vspeed = lengthdir_y(speed, direction);
}

double Object::speed() const {
  return std::hypot(hspeed, vspeed);
}

double Object::direction() const {
  return point_direction(0, 0, hspeed, vspeed);
}

}  // namespace zl
