#pragma once
// Whether the world stands still, so that the window's loop may sleep instead
// of stepping: over the last step nothing changed but the timers counting
// down. Without input or replies the steps after such a step change nothing
// either until a timer fires, unless the timer was seen firing to no effect
// and arming itself again (a poll). The steps are still run, all of them,
// only late.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "world/game.h"

namespace zl {

class Stillness {
 public:
  static constexpr long kForever = 1L << 30;  // steps; long is 32 bits on some targets
  // Steps to let pass after a check found the world moving (its objects, or
  // its dump): two dumps cost more than a step, and a look at the objects is
  // not free either. Each check in a row that finds it moving doubles the
  // wait, up to kMaxRest; input starts it again from kRest.
  static constexpr long kRest = 30;
  static constexpr long kMaxRest = 240;

  // Called after a step whose frame repeated the last one drawn: how many of
  // the next steps may run late, together (0: the next one runs on time).
  // input: something arrived since the last call, which may have moved things.
  long quiet_steps(Game& g, bool input);
  // Input came another way (a script, the bot): look at the world afresh.
  void input() { woken(); }

 private:
  void forget();
  // Input came: what was learnt is forgotten, and checks come close together again.
  void woken();
  // The world was seen changing: the next check waits, longer each time in a row.
  void rest_after_change();
  using TimerKey = std::pair<std::uint64_t, int>;  // an object's serial, a timer index
  Json state_;                                     // after the step checked last
  Random rng_;
  std::map<TimerKey, int> timers_;  // armed ones, frames left
  std::map<TimerKey, int> polls_;   // seen firing to no effect, with the period they re-arm with
  std::uint64_t checked_at_ = 0;    // the engine's frame of that step
  bool have_ = false;
  // The objects' built-in fields after the step looked at last, and now.
  std::vector<double> motion_, motion_now_;
  std::uint64_t motion_at_ = 0;
  bool have_motion_ = false;
  std::uint64_t still_until_ = 0;  // nothing changes before the engine reaches this frame
  long rest_ = 0;
  long rest_len_ = kRest;  // the next rest
};

}  // namespace zl
