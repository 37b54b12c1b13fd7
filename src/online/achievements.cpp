#include "online/achievements.h"

#include "platform/achievement_service.h"
#include "platform/gamejolt_client.h"
#include "progression/catalogue.h"
#include "screens/lose.h"
#include "world/game.h"

namespace zl {

namespace {

bool service_available(const Game& g) {
  return g.sv.achievements && g.sv.achievements->available();
}

void post(Game& g, int ach, double percent) {
  if (g.sv.achievements) g.sv.achievements->post_progress(g.s.ACH[ach], percent);
}

// Every post of 100 is a completion, again at every later check; on the
// desktop each one sends its trophy, linked or not.
void completed(Game& g, int ach) {
  if (g.desktop() && g.sv.gamejolt)
    g.sv.gamejolt->award_trophy(g.settings.get_int("GAMEJOLT_TROPHY_BASE", 0, 0, kIdLimit) + ach);
}

double percent(std::int64_t value, std::int64_t target) {
  return static_cast<double>(value) / static_cast<double>(target) * 100.0;
}

// A round-end check: guarded by the service, but a completion counts anyway.
void round_end_check(Game& g, int ach, bool done, double progress) {
  const double p = done ? 100.0 : progress;
  if (service_available(g)) post(g, ach, p);
  // The ladder already reads 100 on its last challenge; that post is a completion too.
  if (p >= 100.0) completed(g, ach);
}

void counter_check(Game& g, int ach, std::int64_t value, std::int64_t target) {
  round_end_check(g, ach, value >= target, percent(value, target));
}

}  // namespace

void sign_in_achievements(Game& g) {
  if (g.sv.achievements) g.sv.achievements->sign_in();
}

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
  // Achievements 1 to 5 in their order; the free item 0 of each is not counted.
  static constexpr int kOrder[] = {kCharacters_, kRopes_, kHats_, kSkies_, kGrounds_};
  struct Count {
    int owned = 0, buyable = 0;
  };
  Count counts[5];
  for (int a = 0; a < 5; ++a) {
    const auto flags = owned_flags(g.s, kOrder[a]);
    counts[a].buyable = kCategoryInfo[kOrder[a]].items - 1;
    for (int i = 1; i <= counts[a].buyable; ++i)
      if (flags[i] == 1) ++counts[a].owned;
  }
  // Posted without asking the service: it ignores what it cannot take.
  for (int a = 0; a < 5; ++a) {
    const Count& c = counts[a];
    if (c.owned == c.buyable) {
      post(g, a + 1, 100.0);
      completed(g, a + 1);
    } else {
      post(g, a + 1, percent(c.owned, c.buyable));
    }
  }
}

void post_new_best(Game& g) {
  if (g.s.best != 1 || g.s.mode < 0 || g.s.mode >= kModes || !service_available(g)) return;
  g.sv.achievements->post_score(g.s.SCR[g.s.mode], g.s.scr);
}

void post_round_counters(Game& g) {
  counter_check(g, 7, g.s.playz, 1000);
  counter_check(g, 8, g.s.hopz, 15000);
  counter_check(g, 6, g.s.jumpz, 10000);
}

// `challenge` is the one being played: 51 once the last of the 50 is passed.
void post_challenge_progress(Game& g) {
  round_end_check(g, 0, g.s.challenge >= kChallenges + 1, percent(g.s.challenge, kChallenges));
}

std::string leaderboard_address(const Game& g) {
  const std::string id = g.settings.get("GAMEJOLT_GAME_ID");
  if (id.find_first_not_of('0') == std::string::npos) return "";
  return g.settings.get(g.desktop() ? "GAMEJOLT_PAGE_URL" : "GAMEJOLT_SCORES_URL");
}

bool leaderboard_corner_shown(const Game& g) {
  return (!g.desktop() && service_available(g)) || !leaderboard_address(g).empty();
}

void leaderboard_corner(Game& g) {
  // The platform's own leaderboards where a phone has them; else the game's
  // Game Jolt page, which a held press opens once.
  if (!g.desktop() && service_available(g)) {
    g.sv.achievements->show_leaderboards();
    return;
  }
  if (const std::string url = leaderboard_address(g); !url.empty() && g.input.pressed)
    g.sv.browser->open(url);
}

}  // namespace zl
