#include "platform/deferred_draw.h"

namespace zl {

DeferredDraw::DeferredDraw(Draw& target, AsDrawn as_drawn, Ready ready)
    : RecordingDraw([&target](Font f, const std::string& s) {
        target.set_font(f);
        return target.text_width(s);
      }),
      target_(target),
      as_drawn_(std::move(as_drawn)),
      ready_(std::move(ready)) {}

void DeferredDraw::begin_frame() {
  // The frame just drawn becomes the last one; the one it replaces gives its
  // buffers to the new recording.
  if (adopt_) {
    swap_calls(last_);
    forget_last_drawn();
  }
  adopt_ = false;
  RecordingDraw::begin_frame();
}

void DeferredDraw::forget_last_drawn() {
  last_drawn_.resize(last_.size());
  last_drawn_ok_.assign(last_.size(), false);
}

void DeferredDraw::end_frame() {
  const std::vector<DrawCall>& now = calls();
  const std::vector<DrawCall>& before = last();
  // Call by call against the last frame drawn, up to the first that differs:
  // a call recorded as before is drawn as before; only one recorded otherwise
  // is rewritten as drawn, on both sides, to compare (the last frame's side
  // once for as long as it is the last). Nothing after the first difference
  // is rewritten.
  const bool comparable = have_last_ && now.size() == before.size();
  bool differs = false;
  if (comparable)
    for (std::size_t i = 0; i < now.size() && !differs; ++i) {
      if (now[i] == before[i]) continue;
      if (!as_drawn_) {
        differs = true;
        break;
      }
      now_drawn_ = now[i];
      as_drawn_(now_drawn_);
      if (!last_drawn_ok_[i]) {
        last_drawn_[i] = before[i];
        as_drawn_(last_drawn_[i]);
        last_drawn_ok_[i] = true;
      }
      differs = now_drawn_ != last_drawn_[i];
    }
  last_repeated_ = comparable && !differs;
  if (last_repeated_) {
    ++repeated_;
    return;
  }
  adopt_ = true;
  // Not drawn: what was rewritten as drawn lacked what is not loaded yet.
  if (ready_ && !ready_(now)) {
    have_last_ = false;
    ++held_;
    return;
  }
  held_ = 0;
  have_last_ = true;
  draw_onto_target(now);
}

void DeferredDraw::redraw() {
  // The target may draw differently now (a new size).
  if (!adopt_) forget_last_drawn();
  draw_onto_target(last());
}

void DeferredDraw::draw_onto_target(const std::vector<DrawCall>& calls) {
  target_.begin_frame();
  replay_calls(calls, target_);
  target_.end_frame();
  pending_ = true;
  ++drawn_;
}

}  // namespace zl
