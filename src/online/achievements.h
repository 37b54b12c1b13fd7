#pragma once
// Results for the platform's achievements and leaderboards service.

namespace zl {

struct Game;

void sign_in_achievements(Game& g);
// SCR, ACH and URL for the running platform, from the settings.
void fill_service_ids(Game& g);
// The controller's periodic check of the collection achievements.
void collection_check(Game& g);

}  // namespace zl
