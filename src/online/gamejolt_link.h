#pragma once
// The Game Jolt account link: set-up with auto-login, the keep-alive ping, the
// welcome message and the log-in key.

namespace zl {

struct Game;
class oControl;

void gamejolt_setup(Game& g, oControl& c);
void gamejolt_ping(Game& g, oControl& c);
void gamejolt_update(Game& g, oControl& c);
// Every round end sends its score to the mode's table.
void gamejolt_submit_score(Game& g);

}  // namespace zl
