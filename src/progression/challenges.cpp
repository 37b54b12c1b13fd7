/*
 * Defines the challenge ladder as a table of rules, builds the texts from it and tests ended
 * rounds against it. Score, mode, run length and character are worded from the fields that are
 * tested, but hat, rope, sky and ground are worded by hand in prefix and setting, so those must be
 * changed together. chal moves s.challenge and s.streak and creates the reward popup, which works
 * out its payment from the s.challenge left behind.
 */
#include "progression/challenges.h"

#include "progression/catalogue.h"
#include "progression/reward.h"
#include "round/modes.h"
#include "world/game.h"
#include "world/game_state.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr int kNotZero = -2;
// Fields not set here keep their defaults from ChallengeRule, so a row names only its own
// conditions. The helpers below take a rule by value, set one field and return the copy, which is
// what lets them be nested.
ChallengeRule row(int mode, std::int64_t score, std::int64_t reward) {
  ChallengeRule r{};
  r.mode = mode;
  r.score = score;
  r.reward = reward;
  return r;
}
ChallengeRule exact(ChallengeRule r) {
  return r.exactly = true, r;
}
ChallengeRule as(ChallengeRule r, int c) {
  return r.character = c, r;
}
ChallengeRule hat(ChallengeRule r, int h) {
  return r.hat = h, r;
}
ChallengeRule rope(ChallengeRule r, int k) {
  return r.rope = k, r;
}
ChallengeRule sky(ChallengeRule r, int k) {
  return r.sky = k, r;
}
ChallengeRule ground(ChallengeRule r, int k) {
  return r.ground = k, r;
}
ChallengeRule rowof(ChallengeRule r, int n) {
  return r.in_a_row = n, r;
}
ChallengeRule prefix(ChallengeRule r, std::string_view p) {
  return r.prefix = p, r;
}
ChallengeRule setting(ChallengeRule r, std::string_view p) {
  return r.setting = p, r;
}
}  // namespace

// Entry n - 1 is challenge n. The order is the order of play, and saves store the position, so
// inserting a rule would shift players onto another challenge.
const std::array<ChallengeRule, 50> kChallengeRules = [] {
  std::array<ChallengeRule, 50> t{};
  t[0] = row(0, 5, 5);
  t[1] = prefix(hat(row(0, 10, 5), 1), "While wearing a baseball cap, ");
  t[2] = row(1, 5, 5);
  t[3] = row(2, 5, 5);
  t[4] = row(3, 10, 5);
  t[5] = row(4, 5, 5);
  t[6] = as(row(4, 10, 5), kNotZero);
  t[7] = row(5, 15, 8);
  t[8] = row(6, 15, 8);
  t[9] = row(7, 10, 8);
  t[10] = prefix(hat(row(0, 30, 10), 2), "While wearing a Top Hat, ");
  t[11] = as(row(2, 25, 10), kNotZero);
  t[12] = setting(ground(row(8, 500, 10), 1), " ontop of custard");
  t[13] = row(9, 30, 12);
  t[14] = setting(sky(row(0, 40, 12), 1), " infront of a brick wall");
  t[15] = as(row(1, 35, 12), 0);
  t[16] = row(3, 30, 12);
  t[17] = as(row(1, 20, 15), 4);
  t[18] = rowof(row(0, 20, 15), 3);
  t[19] = rowof(row(1, 10, 15), 3);
  t[20] = prefix(ground(row(8, 1000, 15), 5), "On the beach, ");
  t[21] = rowof(row(1, 20, 18), 4);
  t[22] = rowof(row(3, 15, 18), 3);
  t[23] = rowof(row(0, 40, 18), 3);
  t[24] = row(8, 1500, 18);
  t[25] = prefix(rope(row(9, 50, 20), 4), "Using a chain jumprope, ");
  t[26] = as(row(5, 75, 20), kNotZero);
  t[27] = rowof(row(6, 30, 20), 3);
  t[28] = rowof(row(7, 5, 20), 3);
  t[29] = rowof(row(0, 40, 25), 5);
  // Changes the wording only: five qualifying rounds in a row are still needed.
  t[29].times = true;
  t[30] = as(row(0, 30, 25), 6);
  t[31] = prefix(hat(exact(row(3, 17, 25)), 11), "While wearing a graduation cap, ");
  t[32] = row(8, 2000, 28);
  t[32].no_mode_word = true;
  t[33] = row(0, 50, 28);
  t[34] = as(row(9, 75, 30), 0);
  t[35] = exact(row(0, 44, 30));
  // Sky 6 is The Final Front Ear and ground 6 is Moon in the catalogue; the prefix has to agree
  // with both.
  t[36] =
      prefix(sky(ground(exact(row(2, 44, 35)), 6), 6), "While in outer space and on the moon, ");
  t[37] = rowof(row(0, 50, 35), 3);
  t[38] = as(row(8, 3000, 35), 0);
  t[39] = prefix(hat(as(row(0, 40, 35), 12), 6), "While wearing a Santa Claus Cap, ");
  t[40] = as(row(8, 2000, 40), 14);
  t[41] = as(row(0, 30, 40), 8);
  t[42] = prefix(rope(exact(row(8, 400, 40)), 7), "Using a futuristic jumprope, ");
  t[43] = row(1, 60, 42);
  t[44] = as(row(8, 3500, 42), 0);
  t[45] = row(4, 60, 42);
  t[46] = setting(sky(as(row(3, 50, 45), 9), 5), " while underground");
  t[47] = exact(row(1, 82, 50));
  t[48] = as(row(7, 45, 50), 0);
  t[49] = row(0, 100, 50);
  return t;
}();

// Challenge 19 has mode 0, score 20 and a run of 3, which gives "Score at least 20 points, 3 games
// in a row, in", then the mode's name and "Mode." A prefix opens the sentence itself, so "score"
// is in lower case after it. An n outside 1 to 50 throws from at().
std::string challenge_text(int n) {
  const ChallengeRule& r = kChallengeRules.at(n - 1);
  std::string t(r.prefix);
  t += r.prefix.empty() ? "Score " : "score ";
  t += r.exactly ? "exactly " : "at least ";
  t += commas(r.score) + " points";
  if (r.in_a_row > 0)
    t += ", " + std::to_string(r.in_a_row) + (r.times ? " times in a row," : " games in a row,");
  t += " in " + std::string(mode_rule(r.mode).name) + (r.no_mode_word ? "" : " Mode");
  if (r.character == kNotZero)
    t += " as anyone but " + std::string(kCharacterTable[0].name);
  else if (r.character >= 0)
    t += " as " + std::string(kCharacterTable.at(r.character).name);
  t += std::string(r.setting) + ".";
  return t;
}

void fill_challenges(GameState& s) {
  s.challenge_text.fill("");
  s.challenge_reward.fill(0);
  // The state's arrays are indexed by challenge number and the rules from 0, so challenge 1 takes
  // rule 0.
  for (int n = 1; n <= kChallenges; ++n) {
    s.challenge_text[n] = challenge_text(n);
    s.challenge_reward[n] = kChallengeRules[n - 1].reward;
  }
}

namespace {
// Any negative number accepts every item, kNotZero included, so qualifies has to handle that value
// before calling this.
bool item_holds(int wanted, int in_use) {
  return wanted < 0 || wanted == in_use;
}

// Whether the round just ended meets the rule: mode, score and items in use.
bool qualifies(const ChallengeRule& r, const GameState& s) {
  if (s.mode != r.mode) return false;
  // With exactly set, overshooting fails as well: a rule of 17 points rejects 18.
  if (r.exactly ? s.scr != r.score : s.scr < r.score) return false;
  const bool character =
      r.character == kNotZero ? s.active_player != 0 : item_holds(r.character, s.active_player);
  return character && item_holds(r.hat, s.active_hat) && item_holds(r.rope, s.active_rope) &&
         item_holds(r.sky, s.active_back) && item_holds(r.ground, s.active_ground);
}
}  // namespace

// Must run once for each ended round, since every call counts towards or resets a run. A pending
// skip is used up first, and the round's own result is then not tested.
void chal(Game& g) {
  GameState& s = g.s;
  const int before = s.challenge;
  if (s.skippp == 1) {
    s.skippp = 0;
    s.challenge += 1;
  } else if (s.challenge >= 1 && s.challenge <= kChallenges) {
    const ChallengeRule& r = kChallengeRules[static_cast<std::size_t>(s.challenge - 1)];
    const bool met = qualifies(r, s);
    if (r.in_a_row == 0) {
      if (met) s.challenge += 1;
    } else {
      // Any round that falls short, in whatever mode, starts the count again.
      s.streak = met ? s.streak + 1 : 0;
      // With a run of 3 at 20 points, scores of 25, 20 and 12 take the streak to 1, 2 and back to
      // 0.
      if (s.streak >= r.in_a_row) s.challenge += 1;
    }
  }
  // Covers both a skip and a success. Without the reset, the 3 reached in challenge 19 would carry
  // into challenge 20, another run of 3, and its first qualifying round would complete it. The
  // popup pays the entry before s.challenge, so the ladder must have moved by the time it does.
  if (s.challenge != before) {
    s.streak = 0;
    g.engine.create<oReward>(0, 0);
  }
}

}  // namespace zl
