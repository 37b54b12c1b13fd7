#include "progression/save_file.h"

#include "round/game.h"

namespace zl {

void init_save(Game& g) {
  g.s.fname = "zindaloo.ini";
}

}  // namespace zl
