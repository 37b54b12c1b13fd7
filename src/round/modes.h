#pragma once
// The ten modes and their rules, as data.
#include <array>
#include <string_view>

namespace zl {

struct GameState;

// The modes by name, in the order of the table and of the mode button.
enum Mode : int {
  kClassic,
  kRandom,
  kDoubleDutch,
  kDoubleDutchRandom,
  kInvisible,
  kZenSlow,
  kZenMedium,
  kZenInsane,
  kHangtime,
  kHopsMatter,
};

struct ModeRule {
  enum class Turn { Grow, Random };
  enum class Point { ClearedPass, Airborne, JumpBegun };

  std::string_view name;    // as the challenge texts name it
  std::string_view label;   // mode button ("#" breaks lines)
  std::string_view banner;  // mode banner description
  int ropes;                // 1 or 2
  bool mirrored;            // rope 1 mirrors rope 0
  double reset_speed;       // sp and sp2 at reset
  Turn turn;
  double growth;       // per turn while sp < 40 (Grow)
  double fixed_speed;  // 0: none
  Point point;
  bool coins;
  bool fading;
  bool timed;
  std::string_view share_opening, share_unit;  // "I jumped the rope ", "time"
};

inline constexpr double kTopGrowSpeed = 40;
inline constexpr long kRandomSpeedLo = 10, kRandomSpeedHi = 30;
inline constexpr int kTimeLimit = 45;

extern const std::array<ModeRule, 10> kModeRules;

const ModeRule& mode_rule(int mode);

class Random;
// Rope 0's turn at the bottom of its swing.
void apply_turn_rule(GameState& s, Random& rng);
// Held every rope update in the modes with a fixed speed.
void apply_fixed_speed(GameState& s);

}  // namespace zl
