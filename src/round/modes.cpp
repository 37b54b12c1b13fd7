/*
 * Turns a mode number into its row of constant rules and sets the ropes' speeds from that row. The
 * rope code calls in twice: at rope 0's bottom pass, where both speeds are redrawn or grown, and
 * later in the same update, where a fixed speed is written over sp. That order lets a fixed speed
 * win over the turn's growth.
 */
#include "round/modes.h"

#include "platform/random.h"
#include "platform/real.h"
#include "world/game_state.h"

namespace zl {

using T = ModeRule::Turn;
using P = ModeRule::Point;

// The mode number is the row index, so the rows keep the order of Mode, and a new row also needs
// the bound in mode_rule raised.
const std::array<ModeRule, 10> kModeRules = {{
    {"Classic", "CLASSIC#JUMPING", "gradual speed increase", 1, false, 20, T::Grow, 0.5, 0,
     P::ClearedPass, true, false, false, "I jumped the rope ", "time"},
    {"Random", "RANDOM#SPEEDS", "different speed every rope jump", 1, false, 20, T::Random, 0, 0,
     P::ClearedPass, true, false, false, "I jumped the rope ", "time"},
    {"Double Dutch", "DOUBLE#DUTCH", "classic mode, but with two ropes", 2, true, 20, T::Grow, 0.5,
     0, P::ClearedPass, true, false, false, "I jumped the rope ", "time"},
    {"Double Dutch Random", "DOUBLE#DUTCH#RANDOM", "random mode, but with two ropes", 2, false, 12,
     T::Random, 0, 0, P::ClearedPass, true, false, false, "I jumped the rope ", "time"},
    {"Invisible", "INVISIBLE", "rope fades away quickly, but maintains a constant speed", 1, false,
     20, T::Grow, 0.5, 25, P::ClearedPass, true, true, false, "I jumped the rope ", "time"},
    {"Zen Slow", "ZEN#SLOW", "relax with endless, slow-paced jumping", 1, false, 20, T::Grow, 0.5,
     25, P::ClearedPass, false, false, false, "I jumped the rope ", "time"},
    {"Zen Medium", "ZEN#MEDIUM", "relax with endless, medium-paced jumping", 1, false, 20, T::Grow,
     0.5, 40, P::ClearedPass, false, false, false, "I jumped the rope ", "time"},
    {"Zen Insane", "ZEN#INSANE", "''relax'' with endless, very fast-paced jumping", 1, false, 20,
     T::Grow, 0.5, 55, P::ClearedPass, false, false, false, "I jumped the rope ", "time"},
    {"Hangtime", "HANGTIME",
     "like classic mode, but you earn more points the longer you're in the air", 1, false, 20,
     T::Grow, 0.5, 0, P::Airborne, false, false, false, "I scored ", "point"},
    {"Hops Matter", "HOPS#MATTER",
     "like classic mode, but every single jump earns you a point. Timed.", 1, false, 20, T::Grow,
     0.25, 0, P::JumpBegun, true, false, true, "I hopped ", "time"},
}};

const ModeRule& mode_rule(int mode) {
  // A stored mode out of range plays as Classic rather than reading past the table.
  return kModeRules[mode >= 0 && mode < 10 ? mode : 0];
}

void apply_turn_rule(GameState& s, Random& rng) {
  const ModeRule& m = mode_rule(s.mode);
  if (m.turn == T::Random) {
    // Two separate draws, so the ropes of Double Dutch Random turn at unrelated speeds.
    s.sp = static_cast<double>(rng.range(kRandomSpeedLo, kRandomSpeedHi));
    s.sp2 = static_cast<double>(rng.range(kRandomSpeedLo, kRandomSpeedHi));
  } else if (rlt(s.sp, kTopGrowSpeed)) {
    // Only sp is tested against the top, then both grow together. From 20 by 0.5 a turn, sp
    // reaches 40 after 40 turns.
    s.sp += m.growth;
    s.sp2 += m.growth;
  }
}

void apply_fixed_speed(GameState& s) {
  const ModeRule& m = mode_rule(s.mode);
  // In Zen Slow a turn lifts sp from 25 to 25.5 and this puts it back to 25.
  if (m.fixed_speed > 0) s.sp = m.fixed_speed;
}

}  // namespace zl
