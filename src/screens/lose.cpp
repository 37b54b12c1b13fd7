#include "screens/lose.h"

#include "round/depths.h"
#include "round/game.h"

namespace zl {

void oLose::create(Game& g) {
  depth = depth::kLose;
  g.s.memes = 0;
  g.s.ff = 0;
  g.s.redo = 0;
}

}  // namespace zl
