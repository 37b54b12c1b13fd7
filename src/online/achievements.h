#pragma once
// Results for the platform's achievements and leaderboards service.
#include <string>

namespace zl {

struct Game;

void sign_in_achievements(Game& g);
// SCR, ACH and URL for the running platform, from the settings.
void fill_service_ids(Game& g);
// The controller's periodic check of the collection achievements.
void collection_check(Game& g);

// Round-end posts, in the order the round-end screen makes them.
void post_new_best(Game& g);
void post_round_counters(Game& g);
void post_challenge_progress(Game& g);

// The round-end screen's top-right corner, held: the leaderboards.
void leaderboard_corner(Game& g);
// Whether that corner leads anywhere (drawn and pressable): a phone's own
// leaderboards, or with a Game Jolt game id set, its page (the desktop) or
// its scores page (GAMEJOLT_SCORES_URL).
bool leaderboard_corner_shown(const Game& g);
// Where the corner leads when there is no platform service; "" for nowhere.
std::string leaderboard_address(const Game& g);

}  // namespace zl
