#pragma once
// The object world and the frame: due timers fire, updates run (by rank, then
// creation order), motion moves things, draw passes run back to front.
// Removal and restarts take effect at the end of the frame.
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/object.h"

namespace zl {

namespace detail {
// One address per object class, kept by each object made as that class.
template <class T>
inline constexpr char kClassTag = 0;
}  // namespace detail

class Engine {
 public:
  explicit Engine(Game& g) : game_(g) {}

  template <class T, class... Args>
  T* create(double x, double y, Args&&... args) {
    auto obj = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = obj.get();
    raw->x = x;
    raw->y = y;
    raw->serial_ = next_serial_++;
    raw->class_ = &detail::kClassTag<T>;
    objects_.push_back(std::move(obj));
    raw->create(game_);
    return raw;
  }

  // The object as a T, or null. A final class has no subclasses, so an
  // object is one exactly when it was made as one: no cast needed to tell
  // (the lookups run hundreds of times a frame).
  template <class T>
  static T* as(Object* o) {
    if constexpr (std::is_final_v<T>)
      return o->class_ == &detail::kClassTag<T> ? static_cast<T*>(o) : nullptr;
    else
      return dynamic_cast<T*>(o);
  }

  template <class T>
  T* first() const {
    for (auto& o : objects_)
      if (o->alive())
        if (T* t = as<T>(o.get())) return t;
    return nullptr;
  }
  template <class T>
  bool exists() const {
    return first<T>() != nullptr;
  }
  template <class T>
  int count() const {
    int n = 0;
    for (auto& o : objects_)
      if (o->alive() && as<T>(o.get())) ++n;
    return n;
  }
  template <class T>
  void each(const std::function<void(T&)>& fn) const {
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (objects_[i]->alive())
        if (T* t = as<T>(objects_[i].get())) fn(*t);
  }
  template <class T>
  void destroy_all() {
    each<T>([](T& t) { t.destroy(); });
  }

  // Every live object in creation order.
  std::vector<Object*> live() const;
  // The same into a buffer the caller keeps, which is not allocated again.
  void live_into(std::vector<Object*>& out) const;

  // What the scene starts with; run again by a scene restart.
  void set_scene_start(std::function<void()> fn) { scene_start_ = std::move(fn); }
  void start_scene();
  void request_scene_restart() { scene_restart_ = true; }
  void request_game_restart() { game_restart_ = true; }
  // Called before a game restart's new scene, to renew what a launch renews.
  void set_game_restart_hook(std::function<void()> fn) { game_restart_hook_ = std::move(fn); }

  void post(const AsyncEvent& e) { events_.push_back(e); }
  // Replies posted and not delivered yet.
  bool has_events() const { return !events_.empty(); }

  // Runs first in every frame, before anything reads this frame's input.
  void set_frame_start(std::function<void()> fn) { frame_start_ = std::move(fn); }

  // Wrap the draw passes, e.g. in the begin and end of the drawing surface.
  void set_draw_hooks(std::function<void()> before, std::function<void()> after) {
    before_draw_ = std::move(before);
    after_draw_ = std::move(after);
  }

  // One whole frame. Without drawing, the state moves exactly as with it.
  void step(bool draw = true);
  std::uint64_t frame_index() const { return frame_; }

 private:
  void fire_timers();
  void run_updates();
  void run_motion();
  void run_late_updates(const std::vector<Object*>& order);
  void run_draws(const std::vector<Object*>& order);
  void update_draw_order();
  void deliver_events();
  void end_of_frame();

  Game& game_;
  std::vector<std::unique_ptr<Object>> objects_;
  // Buffers the passes reuse from frame to frame: the live objects of a pass,
  // the timers due, and the draw order (back to front), kept sorted.
  struct Due {
    Object* o;
    int i;
  };
  std::vector<Object*> pass_;
  std::vector<Due> due_;
  std::vector<Object*> order_;
  std::uint64_t max_ordered_ = 0;  // the newest object in order_
  std::deque<AsyncEvent> events_;
  std::function<void()> scene_start_, game_restart_hook_, frame_start_, before_draw_, after_draw_;
  std::uint64_t next_serial_ = 1;
  std::uint64_t frame_ = 0;
  bool scene_restart_ = false, game_restart_ = false;
};

}  // namespace zl
