#pragma once
// An object of the scene: per-object fields, handlers, frame timers and the
// built-in motion and drawing state.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/async_event.h"

namespace zl {

struct Game;
using Json = nlohmann::ordered_json;

inline constexpr int kMaxTimers = 8;

class Object {
 public:
  virtual ~Object() = default;

  virtual std::string_view kind() const = 0;
  // Updates run by rank, then by creation order: the jumper before the ropes.
  virtual int update_rank() const { return 100; }

  virtual void create(Game&) {}
  virtual void update(Game&) {}
  // Runs in draw order just before the draw passes: whatever changes state
  // where the frame reads input or eases values at drawing time.
  virtual void late_update(Game&) {}
  // Only draws: the game is read-only here.
  virtual void draw(const Game&) const {}
  // True when this frame's drawing hides the whole view behind it: nothing
  // further back is drawn then.
  virtual bool covers_view(const Game&) const { return false; }
  virtual void timer(Game&, int /*index*/) {}
  virtual void async(Game&, const AsyncEvent&) {}
  // Own fields for the state dump, under their own names.
  virtual void dump(Json&) const {}
  // Name of timer i, or empty when the object has no such timer.
  virtual std::string_view timer_name(int) const { return {}; }

  // A timer set to n fires n frames later; -1 is off.
  void set_timer(int i, int frames) { timers_[i] = frames; }
  int timer_left(int i) const { return timers_[i]; }

  void destroy() { alive_ = false; }
  bool alive() const { return alive_; }
  std::uint64_t serial() const { return serial_; }

  void set_motion(double speed, double direction);
  double speed() const;
  double direction() const;

  double x = 0, y = 0;
  double hspeed = 0, vspeed = 0, gravity = 0;
  double depth = 0;
  double frame = 0, frame_speed = 0;
  double xscale = 1, yscale = 1, angle = 0;

 private:
  friend class Engine;
  std::array<int, kMaxTimers> timers_{-1, -1, -1, -1, -1, -1, -1, -1};
  bool alive_ = true;
  bool draw_due_ = false;  // still alive after its own late update this frame
  std::uint64_t serial_ = 0;
  const void* class_ = nullptr;  // the class it was made as (see Engine::as)
};

}  // namespace zl
