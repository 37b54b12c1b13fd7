#include "platform/engine.h"

#include <algorithm>

namespace zl {

std::vector<Object*> Engine::live() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o->alive()) out.push_back(o.get());
  return out;
}

void Engine::start_scene() {
  objects_.clear();
  if (scene_start_) scene_start_();
}

void Engine::step(bool draw) {
  if (frame_start_) frame_start_();
  deliver_events();
  fire_timers();
  run_updates();
  run_motion();
  // The late updates and the draws walk one list, so an object made in a late
  // update waits for the next frame, as it would in any other pass.
  const std::vector<Object*> order = draw_order();
  if (draw && before_draw_) before_draw_();
  run_late_updates(order);
  if (draw) run_draws(order);
  if (draw && after_draw_) after_draw_();
  end_of_frame();
  ++frame_;
}

void Engine::deliver_events() {
  while (!events_.empty()) {
    const AsyncEvent e = events_.front();
    events_.pop_front();
    for (Object* o : live())
      if (o->alive()) o->async(game_, e);
  }
}

// Objects created during a pass wait for the next pass; objects removed during
// a pass are skipped from then on. Every timer counts down before any handler
// runs, so a timer armed by a handler (for N frames) fires N frames later,
// whichever object or index it belongs to.
void Engine::fire_timers() {
  struct Due {
    Object* o;
    int i;
  };
  std::vector<Due> due;
  for (Object* o : live())
    for (int i = 0; i < kMaxTimers; ++i) {
      int& left = o->timers_[i];
      if (left > 0 && --left == 0) {
        left = -1;
        due.push_back({o, i});
      }
    }
  for (const Due& d : due)
    if (d.o->alive()) d.o->timer(game_, d.i);
}

void Engine::run_updates() {
  std::vector<Object*> order = live();
  // Usually in order already; sorting costs a buffer every frame.
  const auto by_rank = [](Object* a, Object* b) { return a->update_rank() < b->update_rank(); };
  if (!std::is_sorted(order.begin(), order.end(), by_rank))
    std::stable_sort(order.begin(), order.end(), by_rank);
  for (Object* o : order)
    if (o->alive()) o->update(game_);
}

void Engine::run_motion() {
  for (Object* o : live()) {
    o->vspeed += o->gravity;
    o->x += o->hspeed;
    o->y += o->vspeed;
    o->frame += o->frame_speed;
  }
}

// Back to front: larger depth first, then creation order.
std::vector<Object*> Engine::draw_order() const {
  std::vector<Object*> order = live();
  const auto by_depth = [](Object* a, Object* b) { return a->depth > b->depth; };
  if (!std::is_sorted(order.begin(), order.end(), by_depth))
    std::stable_sort(order.begin(), order.end(), by_depth);
  return order;
}

// An object removed by one that came before it is skipped; one that is removed
// by a later one still draws, as it had its turn.
void Engine::run_late_updates(const std::vector<Object*>& order) {
  for (Object* o : order) {
    o->draw_due_ = false;
    if (!o->alive()) continue;
    o->late_update(game_);
    o->draw_due_ = o->alive();
  }
}

void Engine::run_draws(const std::vector<Object*>& order) {
  // Start from the front-most object that hides everything behind it.
  std::size_t first = 0;
  for (std::size_t i = order.size(); i-- > 0;)
    if (order[i]->draw_due_ && order[i]->covers_view(game_)) {
      first = i;
      break;
    }
  for (std::size_t i = first; i < order.size(); ++i)
    if (order[i]->draw_due_) order[i]->draw(game_);
}

void Engine::end_of_frame() {
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o->alive(); });
  if (game_restart_) {
    game_restart_ = scene_restart_ = false;
    if (game_restart_hook_) game_restart_hook_();
    start_scene();
  } else if (scene_restart_) {
    scene_restart_ = false;
    start_scene();
  }
}

}  // namespace zl
