#include "round/start_game.h"

#include "round/controller.h"
#include "screens/key_actions.h"
#include "screens/renderer.h"
#include "screens/resize.h"
#include "world/game.h"

namespace zl {

void start_game(Game& g) {
  g.engine.set_scene_start([&g] {
    // A new scene starts silent, as at launch: its own flash starts the music,
    // which would otherwise play over the old scene's loop.
    if (g.sv.audio) g.sv.audio->stop_all();
    // The fitter first: the controller's set-up reads the view size.
    g.engine.create<oResize>(0, 0);
    g.engine.create<oControl>(0, 0);
  });
  g.engine.set_game_restart_hook([&g] { g.fitted = false; });
  // Keys and pad buttons reach the rules as the one pointer, whichever
  // backend (or script) delivered them. A window gone out of sight pauses the
  // round before anything moves in this frame.
  g.engine.set_frame_start([&g] {
    key_actions(g);
    if (oRenderer* r = g.input.suspended ? g.engine.first<oRenderer>() : nullptr) r->pause_round(g);
  });
  g.engine.set_draw_hooks(
      [&g] {
        g.draw().set_view(g.screen.view);
        g.draw().begin_frame();
      },
      [&g] { g.draw().end_frame(); });
  g.engine.start_scene();
}

}  // namespace zl
