#include "round/settle.h"

#include "online/achievements.h"
#include "online/gamejolt_link.h"
#include "progression/challenges.h"
#include "progression/save_file.h"
#include "screens/confetti.h"
#include "screens/lose.h"
#include "world/game.h"

namespace zl {

void settle_round(Game& g) {
  GameState& s = g.s;
  // The screen first: its message is the round's first random draw, and the
  // confetti and the reward popup come after it in creation order.
  g.engine.create<oLose>(0, 0);
  // A point made in the tripping frame itself (the hangtime mode's airborne
  // point, a second rope's pass) still counts towards the best.
  raise_best(s);
  s.memes = 0;
  s.ff = 0;
  s.redo = 0;
  if (s.best == 1) post_new_best(g);
  gamejolt_submit_score(g);
  if (s.best == 1) g.engine.create<oConfetti>(0, 0);
  if (s.best == 1)
    g.snd(Sound::sndRecord);
  else if (s.active_player == 4 || s.active_player == 14)
    g.snd(Sound::sndLoseCharacter);
  else if (s.active_hat == 6)
    g.snd(Sound::sndLoseHat);
  else
    g.snd(Sound::sndLose);
  post_round_counters(g);
  chal(g);
  post_challenge_progress(g);
  save_update(g);
}

}  // namespace zl
