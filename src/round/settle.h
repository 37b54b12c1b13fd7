#pragma once
// The end of a round, settled in one place: the round-end screen comes up, then
// the results go out, confetti and the closing sound, the challenge test and
// the save, in that order.
namespace zl {

struct Game;

// Run by the rope that finds the jumper too low.
void settle_round(Game& g);

}  // namespace zl
