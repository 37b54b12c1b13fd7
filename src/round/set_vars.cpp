/*
 * Puts progress and settings in the game state back to their starting values; saving them is left
 * to the caller, as in the developer wipe.
 */
#include "round/set_vars.h"

#include "progression/challenges.h"
#include "world/game_state.h"

namespace zl {

void set_vars(GameState& s) {
  s.active_player = s.active_back = s.active_ground = s.active_hat = s.active_rope = 0;
  s.player.fill(0);
  s.back.fill(0);
  s.ground.fill(0);
  s.hat.fill(0);
  s.ropee.fill(0);
  // Entry 0 of these three starts at 1, while hat and ropee stay all zero.
  s.player[0] = s.back[0] = s.ground[0] = 1;
  s.hi.fill(0);
  s.challenge = 1;
  s.coins = 0;
  s.sound = 1;
  s.mode = 0;
  s.dirr = 1;
  s.rated = 0;
  s.playz = s.hopz = s.jumpz = 0;
  s.x2 = 0;
  s.checked = 1;
  s.shuffle = 0;
  s.ff = 1;
  fill_challenges(s);
}

}  // namespace zl
