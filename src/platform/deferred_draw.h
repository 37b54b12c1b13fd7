#pragma once
// A Draw that records each frame and draws it onto the real canvas only when
// it differs from the frame the canvas last got. A still screen (a paused
// round, a menu at rest) then costs the game's logic and nothing more; the
// window keeps showing the last presented frame.
#include <functional>
#include <vector>

#include "platform/headless/recording_draw.h"

namespace zl {

class DeferredDraw : public RecordingDraw {
 public:
  // Where an unscaled, unrotated text call's lines land on the target, in its
  // pixels. Texts that land alike count as the same, so a title drifting by a
  // fraction of a pixel does not make a frame new.
  using Landing = std::function<std::vector<int>(const DrawCall&)>;
  explicit DeferredDraw(Draw& target, Landing landing = {});

  // Ends the recorded frame; draws it onto the target when it is new.
  void end_frame() override;

  // The target holds a frame that has not been presented yet.
  bool pending() const { return pending_; }
  // The frame was presented: the target's contents are the window's now.
  void presented() { pending_ = false; }
  // Draws the last frame onto the target again, for when its pixels were lost
  // (the window was exposed or resized, or a screenshot reads them).
  void redraw();
  // Frames drawn onto the target, and frames that matched the last one.
  long drawn() const { return drawn_; }
  long repeated() const { return repeated_; }

 private:
  void draw_onto_target(const std::vector<DrawCall>& calls);
  bool same(const DrawCall& shown, const DrawCall& now) const;
  Draw& target_;
  Landing landing_;
  std::vector<DrawCall> last_;
  bool have_last_ = false, pending_ = false;
  long drawn_ = 0, repeated_ = 0;
};

}  // namespace zl
