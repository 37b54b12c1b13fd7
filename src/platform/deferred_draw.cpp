#include "platform/deferred_draw.h"

#include <algorithm>

namespace zl {

DeferredDraw::DeferredDraw(Draw& target, AsDrawn as_drawn, Ready ready)
    : RecordingDraw([&target](Font f, const std::string& s) {
        target.set_font(f);
        return target.text_width(s);
      }),
      target_(target),
      as_drawn_(std::move(as_drawn)),
      ready_(std::move(ready)) {}

void DeferredDraw::end_frame() {
  const std::vector<DrawCall>& now = calls();
  // Call by call against the last frame drawn, up to the first that differs:
  // a call recorded as before is drawn as before, and only the others are
  // rewritten as drawn to compare.
  const bool comparable = have_last_ && now.size() == last_.size();
  std::size_t i = 0;
  bool differs = false;
  if (comparable)
    for (; i < now.size(); ++i) {
      if (now[i] == last_[i]) continue;
      scratch_ = now[i];
      if (as_drawn_) as_drawn_(scratch_);
      if (scratch_ != last_drawn_[i]) {
        differs = true;
        break;
      }
    }
  last_repeated_ = comparable && !differs;
  if (last_repeated_) {
    ++repeated_;
    return;
  }
  // Before i the calls are drawn as the last frame's were; the rest is new.
  // Assigning over the last frame's copies reuses their buffers.
  last_drawn_.resize(now.size());
  if (differs) std::swap(last_drawn_[i++], scratch_);
  for (; i < now.size(); ++i) {
    last_drawn_[i] = now[i];
    if (as_drawn_) as_drawn_(last_drawn_[i]);
  }
  last_ = now;
  // Not drawn: what was rewritten as drawn lacked what is not loaded yet.
  if (ready_ && !ready_(last_)) {
    have_last_ = false;
    ++held_;
    return;
  }
  held_ = 0;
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
