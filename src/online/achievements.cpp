#include "online/achievements.h"

#include "round/game.h"
#include "screens/lose.h"

namespace zl {

// The desktop build has no platform achievement service of its own; the phone
// services plug in here.
void sign_in_achievements(Game&) {}

void fill_service_ids(Game& g) {
  GameState& s = g.s;
  const bool android = g.kind == PlatformKind::Android;
  for (int i = 0; i < kModes; ++i)
    s.SCR[i] = android ? g.settings.get("ANDROID_SCR_" + std::to_string(i))
                       : "zindaloo_mode_" + std::to_string(i + 1);
  for (int i = 0; i < kAchievements; ++i)
    s.ACH[i] = android ? g.settings.get("ANDROID_ACH_" + std::to_string(i))
                       : "zindaloo_ach_" + std::to_string(i + 1);
  s.URL = g.kind == PlatformKind::IOS       ? g.settings.get("URL_IOS")
          : g.kind == PlatformKind::Android ? g.settings.get("URL_ANDROID")
                                            : "";
}

void collection_check(Game& g) {
  if (!g.engine.exists<oLose>()) return;
  // Posting the collection progress arrives with the achievements service.
}

// The platform service (and, on the desktop, the trophies) plug in here.
void post_new_best(Game&) {}
void post_round_counters(Game&) {}
void post_challenge_progress(Game&) {}

void leaderboard_corner(Game& g) {
  // On the desktop the corner leads to the game's page; a held press opens it once.
  if (g.desktop() && g.input.pressed) g.sv.browser->open(g.settings.get("GAMEJOLT_PAGE_URL"));
}

}  // namespace zl
