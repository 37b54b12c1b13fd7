#include "platform/deferred_draw.h"

#include <algorithm>

namespace zl {

DeferredDraw::DeferredDraw(Draw& target, AsDrawn as_drawn)
    : RecordingDraw([&target](Font f, const std::string& s) {
        target.set_font(f);
        return target.text_width(s);
      }),
      target_(target),
      as_drawn_(std::move(as_drawn)) {}

void DeferredDraw::end_frame() {
  const std::vector<DrawCall>& now = calls();
  // Assigning over the last frame's copies reuses their buffers.
  now_drawn_.resize(now.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    now_drawn_[i] = now[i];
    if (as_drawn_) as_drawn_(now_drawn_[i]);
  }
  last_repeated_ = have_last_ && now_drawn_ == last_drawn_;
  if (last_repeated_) {
    ++repeated_;
    return;
  }
  std::swap(last_drawn_, now_drawn_);
  last_ = now;
  have_last_ = true;
  draw_onto_target(last_);
}

void DeferredDraw::redraw() {
  // The target may draw differently now (a new size): compare what it draws now.
  last_drawn_ = last_;
  if (as_drawn_)
    for (DrawCall& c : last_drawn_) as_drawn_(c);
  draw_onto_target(last_);
}

void DeferredDraw::draw_onto_target(const std::vector<DrawCall>& calls) {
  target_.begin_frame();
  replay_calls(calls, target_);
  target_.end_frame();
  pending_ = true;
  ++drawn_;
}

}  // namespace zl
