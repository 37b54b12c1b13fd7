#pragma once
// The Game Jolt account link: set-up with auto-login, the keep-alive ping, the
// welcome message and the log-in key.

#include "online/gamejolt_session.h"
#include "platform/async_event.h"

namespace zl {

struct Game;

// The keep-alive ping's period; the controller owns the timer.
inline constexpr int kPingFrames = 30 * 60;

// True when the ping timer is to start.
bool gamejolt_setup(Game& g, GamejoltSession& c);
void gamejolt_ping(Game& g);
void gamejolt_update(Game& g, GamejoltSession& c);
// A dialog answer or an HTTP reply, handled by the controller between frames;
// true when the ping timer is to start again.
bool gamejolt_reply(Game& g, GamejoltSession& c, const AsyncEvent& e);
// Every round end sends its score to the mode's table.
void gamejolt_submit_score(Game& g);

}  // namespace zl
