#include "app/stillness.h"

#include <algorithm>

#include "app/harness.h"

namespace zl {

namespace {

// The state dump with what it leaves out of the built-in fields, less the
// timers (which count down while all else stands still).
Json still_state(Game& g) {
  Json j = dump_frame(g, 0, {}, {}, {});
  for (auto& [kind, list] : j["objects"].items())
    for (Json& e : list) e.erase("timers");
  Json extra = Json::array();
  for (const Object* o : g.engine.live())
    extra.push_back({o->serial(), o->hspeed, o->angle, o->frame_speed});
  j["built_in"] = std::move(extra);
  return j;
}

// The built-in fields of the live objects, which move with nearly anything
// that moves: cheap to take, and when they differ the state differs too.
void motion(Game& g, std::vector<double>& out) {
  out.clear();
  for (const Object* o : g.engine.live())
    out.insert(out.end(),
               {static_cast<double>(o->serial()), o->x, o->y, o->hspeed, o->vspeed, o->gravity,
                o->depth, o->frame, o->frame_speed, o->xscale, o->yscale, o->angle});
}

}  // namespace

void Stillness::forget() {
  still_until_ = 0;
  have_ = false;
  polls_.clear();
}

void Stillness::rest_after_change() {
  rest_ = rest_len_;
  rest_len_ = std::min(2 * rest_len_, kMaxRest);
}

void Stillness::woken() {
  forget();
  rest_len_ = kRest;
  rest_ = std::min(rest_, kRest);
}

long Stillness::quiet_steps(Game& g, bool input) {
  const std::uint64_t now = g.engine.frame_index();
  if (input || g.engine.has_events()) woken();
  if (now < still_until_) return static_cast<long>(still_until_ - now);
  if (rest_ > 0) {
    --rest_;
    return 0;
  }
  // Only a world whose objects held still over the last step is dumped.
  motion(g, motion_now_);
  const bool sampled = have_motion_ && motion_at_ + 1 == now;
  const bool moved = !sampled || motion_now_ != motion_;
  std::swap(motion_, motion_now_);
  motion_at_ = now;
  have_motion_ = true;
  if (moved) {
    forget();
    // Seen moving (not just not seen the step before): rest as after a dump that
    // changed, so that a world always moving (a sheet over a live scene) is not
    // looked at every step.
    if (sampled) rest_after_change();
    return 0;
  }
  // The state after this step against the state after the step before.
  Json state = still_state(g);
  std::map<TimerKey, int> timers;
  for (const Object* o : g.engine.live())
    for (int i = 0; i < kMaxTimers; ++i)
      if (o->timer_left(i) > 0) timers[{o->serial(), i}] = o->timer_left(i);
  const bool compared = have_ && checked_at_ + 1 == now;
  const bool still = compared && state == state_ && g.rng == rng_;
  if (compared && !still) {
    forget();
    rest_after_change();
    return 0;
  }
  if (still)
    for (const auto& [key, left] : timers)
      if (auto was = timers_.find(key); was != timers_.end() && was->second == 1)
        polls_[key] = left;  // it fired this step, changed nothing and armed itself again
  state_ = std::move(state);
  rng_ = g.rng;
  timers_ = std::move(timers);
  checked_at_ = now;
  have_ = true;
  if (!still) return 0;
  // Until the first timer fires that may change something.
  long quiet = kForever;
  for (const auto& [key, left] : timers_)
    if (auto p = polls_.find(key); p == polls_.end() || left > p->second)
      quiet = std::min<long>(quiet, left - 1);
  still_until_ = now + static_cast<std::uint64_t>(quiet);
  return quiet;
}

}  // namespace zl
