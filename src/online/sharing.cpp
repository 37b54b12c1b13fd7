/*
 * Shares a best score through a browser link and asks for a rating through a dialog. tweet puts
 * the wording from share_message into the link's query, while rating_prompt works alone on the
 * saved state in g.s.
 */
#include "online/sharing.h"

#include "platform/url.h"
#include "progression/save_file.h"
#include "round/modes.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

std::string share_message(int mode, std::int64_t best) {
  const ModeRule& m = mode_rule(mode);
  // Exactly 1 is singular; 0 takes the "s" like 2 does.
  const std::string unit = std::string(m.share_unit) + (best == 1 ? "" : "s");
  return std::string(m.share_opening) + commas(best) + " " + unit +
         " in Zindaloo! Up for a challenge?";
}

void tweet(Game& g) {
  // The mode indexes g.s.hi, so one outside 0..kModes - 1 falls back to 0.
  const int mode = g.s.mode >= 0 && g.s.mode < kModes ? g.s.mode : 0;
  const std::string address = g.settings.get("SHARE_INTENT_URL") +
                              "?text=" + percent_encode(share_message(mode, g.s.hi[mode])) +
                              "&url=" + percent_encode(g.settings.get("SITE_URL")) +
                              "&hashtags=zindaloo";
  g.sv.browser->open(address);
}

void rating_prompt(Game& g) {
  // No store page, no prompt: it would lead nowhere.
  if (g.s.playz != 50 || g.kind == PlatformKind::Desktop || g.s.rated != 0 || g.s.URL.empty())
    return;
  const std::string store = g.kind == PlatformKind::Android ? "Google Play" : "iTunes";
  // Saved before anything shows, so closing the game now never asks again.
  g.s.rated = 1;
  save_update(g);
  g.sv.dialogs->rating("If you're having fun, consider leaving a rating on " + store +
                           "! Your feedback will be used to make Zindaloo better.",
                       "Rate", "No Thanks", g.s.URL);
}

}  // namespace zl
