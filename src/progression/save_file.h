#pragma once
// The save file: factory values, creation when missing, whole-state writes.

namespace zl {

struct Game;

// Names the save file; reading and writing it comes with the save itself.
void init_save(Game& g);

}  // namespace zl
