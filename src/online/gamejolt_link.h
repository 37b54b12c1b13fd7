#pragma once
// The Game Jolt account link: set-up with auto-login, the keep-alive ping, the
// welcome message and the log-in key.

#include "platform/async_event.h"

namespace zl {

struct Game;
class oControl;

void gamejolt_setup(Game& g, oControl& c);
void gamejolt_ping(Game& g, oControl& c);
void gamejolt_update(Game& g, oControl& c);
// A dialog answer or an HTTP reply, handled by the controller between frames.
void gamejolt_reply(Game& g, oControl& c, const AsyncEvent& e);
// Every round end sends its score to the mode's table.
void gamejolt_submit_score(Game& g);

}  // namespace zl
