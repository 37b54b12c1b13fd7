#include "platform/engine.h"

#include <algorithm>

namespace zl {

namespace {

// A stable insertion sort: the lists are short and nearly in order, so it
// does a pass and allocates nothing, where std::stable_sort takes a buffer.
template <class Before>
void insertion_sort(std::vector<Object*>& v, Before before) {
  for (std::size_t i = 1; i < v.size(); ++i) {
    Object* o = v[i];
    std::size_t j = i;
    for (; j > 0 && before(o, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = o;
  }
}

}  // namespace

std::vector<Object*> Engine::live() const {
  std::vector<Object*> out;
  live_into(out);
  return out;
}

void Engine::live_into(std::vector<Object*>& out) const {
  out.clear();
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o->alive()) out.push_back(o.get());
}

void Engine::start_scene() {
  order_.clear();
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
  update_draw_order();
  if (draw && before_draw_) before_draw_();
  run_late_updates(order_);
  if (draw) run_draws(order_);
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
  live_into(pass_);
  due_.clear();
  for (Object* o : pass_)
    for (int i = 0; i < kMaxTimers; ++i) {
      int& left = o->timers_[i];
      if (left > 0 && --left == 0) {
        left = -1;
        due_.push_back({o, i});
      }
    }
  for (const Due& d : due_)
    if (d.o->alive()) d.o->timer(game_, d.i);
}

void Engine::run_updates() {
  live_into(pass_);
  // Creation order, then stably by rank.
  insertion_sort(pass_, [](Object* a, Object* b) { return a->update_rank() < b->update_rank(); });
  for (Object* o : pass_)
    if (o->alive()) o->update(game_);
}

void Engine::run_motion() {
  live_into(pass_);
  for (Object* o : pass_) {
    o->vspeed += o->gravity;
    o->x += o->hspeed;
    o->y += o->vspeed;
    o->frame += o->frame_speed;
  }
}

// Back to front: larger depth first, then creation order (serials grow with
// it). Sorted from the last frame's order, which is nearly always this one's:
// what was removed is gone from it, what was made since comes last.
void Engine::update_draw_order() {
  std::erase_if(order_, [](const Object* o) { return !o->alive(); });
  const std::uint64_t known = max_ordered_;
  for (auto& o : objects_)
    if (o->alive() && o->serial() > known) {
      order_.push_back(o.get());
      max_ordered_ = o->serial();
    }
  insertion_sort(order_, [](const Object* a, const Object* b) {
    return a->depth > b->depth || (a->depth == b->depth && a->serial() < b->serial());
  });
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
  // The order keeps no pointer to what is about to go.
  std::erase_if(order_, [](const Object* o) { return !o->alive(); });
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
