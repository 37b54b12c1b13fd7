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
  // Rewrites a call as the target will draw it: frame indices as the frame
  // shown, places and sizes in the target's own pixels, texts where their
  // lines land. Two frames are the same when their calls are the same after
  // it, so a title drifting by a fraction of a pixel, or a frame counter that
  // has not reached the next frame, does not make a frame new.
  using AsDrawn = std::function<void(DrawCall&)>;
  // Whether the target has all that a new frame needs loaded (it may load some
  // of it meanwhile). A frame that is not ready is held: not drawn, and the
  // next frame is drawn as new.
  using Ready = std::function<bool(const std::vector<DrawCall>&)>;
  explicit DeferredDraw(Draw& target, AsDrawn as_drawn = {}, Ready ready = {});

  // Starts recording; the frame drawn last is kept to compare with.
  void begin_frame() override;
  // Ends the recorded frame; draws it onto the target when it is new.
  void end_frame() override;

  // The target holds a frame that has not been presented yet.
  bool pending() const { return pending_; }
  // The frame was presented: the target's contents are the window's now.
  void presented() { pending_ = false; }
  // Draws the last frame onto the target again, for when its pixels were lost
  // (the window was exposed or resized, or a screenshot reads them).
  void redraw();
  // The last frame ended was the one drawn before.
  bool last_repeated() const { return last_repeated_; }
  // The last frame ended was held (not ready), and how many in a row were.
  bool held() const { return held_ > 0; }
  int held_in_row() const { return held_; }
  // Frames drawn onto the target, and frames that matched the last one.
  long drawn() const { return drawn_; }
  long repeated() const { return repeated_; }

 private:
  // The last frame drawn (or held), as recorded.
  const std::vector<DrawCall>& last() const { return adopt_ ? calls() : last_; }
  void draw_onto_target(const std::vector<DrawCall>& calls);
  Draw& target_;
  AsDrawn as_drawn_;
  Ready ready_;
  int held_ = 0;
  // The last frame drawn, as recorded. A new frame is not copied here: the
  // recording's buffers are swapped in when the next frame begins (adopt_).
  std::vector<DrawCall> last_;
  // A call of this frame as drawn, and the last frame's calls as drawn, each
  // rewritten when first compared and kept while that frame is the last one
  // and the target draws as it did (their buffers are reused).
  DrawCall now_drawn_{};
  std::vector<DrawCall> last_drawn_;
  std::vector<bool> last_drawn_ok_;
  void forget_last_drawn();
  bool have_last_ = false, adopt_ = false, pending_ = false, last_repeated_ = false;
  long drawn_ = 0, repeated_ = 0;
};

}  // namespace zl
