#pragma once
// The ladder of fifty challenges: rules, texts and rewards, as data.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

struct GameState;

struct ChallengeRule {
  int mode;
  std::int64_t score;
  bool exactly;        // score = N instead of score >= N
  int character = -1;  // -1: any; -2: anyone but character 0
  int hat = -1, rope = -1, sky = -1, ground = -1;
  int in_a_row = 0;  // 0: a single round
  std::int64_t reward;
  std::string_view prefix = {}, setting = {};
  bool times = false;  // " times in a row," instead of " games in a row,"
  bool no_mode_word = false;
};

extern const std::array<ChallengeRule, 50> kChallengeRules;

// The text of challenge n (1..50), assembled from its rule.
std::string challenge_text(int n);
// Fills challenge_text and challenge_reward (entries 0 and 51 empty).
void fill_challenges(GameState& s);

struct Game;
// Tests the round just ended against the current challenge; on success moves
// the ladder on and opens the reward popup.
void chal(Game& g);

}  // namespace zl
