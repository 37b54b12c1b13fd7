#include "platform/deferred_draw.h"

#include <algorithm>

namespace zl {

DeferredDraw::DeferredDraw(Draw& target, Landing landing)
    : RecordingDraw([&target](Font f, const std::string& s) {
        target.set_font(f);
        return target.text_width(s);
      }),
      target_(target),
      landing_(std::move(landing)) {}

bool DeferredDraw::same(const DrawCall& shown, const DrawCall& now) const {
  if (shown == now) return true;
  const auto plain_text = [](const DrawCall& c) {
    return c.kind == DrawCall::Kind::Text && c.xscale == 1 && c.yscale == 1 && c.angle == 0;
  };
  if (!landing_ || !plain_text(shown) || !plain_text(now)) return false;
  DrawCall moved = now;
  moved.x = shown.x;
  moved.y = shown.y;
  return moved == shown && landing_(shown) == landing_(now);
}

void DeferredDraw::end_frame() {
  const std::vector<DrawCall>& now = calls();
  if (have_last_ && now.size() == last_.size() &&
      std::equal(last_.begin(), last_.end(), now.begin(),
                 [this](const DrawCall& a, const DrawCall& b) { return same(a, b); })) {
    ++repeated_;
    return;
  }
  last_ = calls();
  have_last_ = true;
  draw_onto_target(last_);
}

void DeferredDraw::redraw() {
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
