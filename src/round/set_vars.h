#pragma once
// The defaults routine: what a first launch and the developer wipe start from.
namespace zl {

struct GameState;

// Factory values of progress and settings, `ff`, and the challenge tables.
void set_vars(GameState& s);

}  // namespace zl
