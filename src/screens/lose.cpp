#include "screens/lose.h"

#include "progression/save_file.h"
#include "round/depths.h"
#include "round/game.h"

namespace zl {

void oLose::create(Game& g) {
  depth = depth::kLose;
  g.s.memes = 0;
  g.s.ff = 0;
  g.s.redo = 0;
  // The round's results are settled above this line as they arrive; the save comes last.
  save_update(g);
}

}  // namespace zl
