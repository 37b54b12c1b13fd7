#pragma once
// The desktop habits: keys and a game controller's buttons stand in for the
// one pointer the rules see, pressing where a click would.
//   Space, Up          a press in the jump zone (held: a higher jump)
//   Escape             pauses or resumes a running round; closes the shop
//   Return             presses replay on the round-end screen
//   PAD_A              Return on the round-end screen, else Space
//   PAD_START          Escape
// A key's press lasts as long as the key is held.

namespace zl {

struct Game;

// Runs at the start of every frame, after the backend has filled the input.
void key_actions(Game& g);

}  // namespace zl
