#pragma once
// The windowed runtime: window, renderer, audio device, event pump and the
// fixed 60 Hz loop.
#include <functional>
#include <memory>
#include <string>

#include "platform/assets.h"
#include "platform/async_event.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/services.h"

namespace zl {

class SdlApp {
 public:
  explicit SdlApp(const AssetTable& assets);
  ~SdlApp();

  // Starts SDL's video and events (audio is optional); returns an error text or "".
  std::string init();
  // Size of the main display in pixels.
  int display_w() const;
  int display_h() const;

  // Opens the window for the fitted screen. A window that would not fit the
  // display's usable area opens scaled down to fit; the view stays as fitted.
  // Returns an error text, or "" once the window and its renderer exist.
  std::string open_window(const ScreenFit& fit, const std::string& title);

  // The window's canvas once open_window has run (an offscreen one before);
  // ask for it after opening the window. The first ask after it makes the
  // canvas, opening its fonts.
  // A frame that draws just what the last one drew is neither drawn nor
  // presented again.
  Draw& draw();
  Audio& audio();
  // The game's own screenshots, taken once the frame that asks is complete.
  Screenshots& screenshots();
  // The frame last stepped, as PNG, at once; false when it cannot be written.
  bool save_frame(const std::string& path);
  Browser& browser();
  // Drawn in the window; answers go to the sink (the engine's post).
  Dialogs& dialogs();
  void set_async_sink(std::function<void(const AsyncEvent&)> sink);
  // After a frame that repeated the last one: how many of the next steps may
  // run late, together, without anything on screen or from outside coming
  // late (0: the next one runs on time). input: events came since the last
  // ask. While steps may wait, the loop sleeps in the event queue (two seconds
  // at most) and then runs every step it owes, so the game's steps are the
  // same as at 60 a second; only when they run differs.
  void set_quiet(std::function<long(bool input)> quiet_steps);

  // Runs piece now; in a browser in an animation frame of its own, after the
  // pieces asked for before it, so that a long start-up is cut into tasks
  // that each leave the page free soon (a piece may ask for the next one).
  // There run() does not return either: the stack stays as it is.
  void then(std::function<void()> piece);

  // Runs frames at 60 Hz until the window closes, step() returns false or
  // max_frames frames have been stepped, the last one presented (-1: no limit),
  // then calls on_end. Before each step the input holds this frame's pointer,
  // wheel and key states. step(shown) is told whether the frame will be
  // presented: of a few catch-up steps only the last one is. In a browser the
  // page's animation frames drive the same loop and run() does not return (the
  // stack stays as it is).
  void run(InputState& input, const std::function<bool(bool shown)>& step, long max_frames,
           const std::function<void()>& on_end = {});

 private:
  struct Impl;
#ifdef __EMSCRIPTEN__
  static void start_browser_loop(Impl& m);
  static void run_in_browser(Impl& m, InputState& input, const std::function<bool(bool)>& step,
                             long max_frames, const std::function<void()>& on_end);
#endif
  std::unique_ptr<Impl> impl_;
};

}  // namespace zl
