#include "progression/save_file.h"

#include <algorithm>
#include <limits>

#include "world/game.h"

namespace zl {

namespace {

constexpr const char* kSection = "Save";
// Counters and balances: far past anything a player reaches, yet with room
// for every addition the game makes to them to stay inside a long.
// (Capped where long has 32 bits, as on Windows.)
constexpr long kAny =
    static_cast<long>(std::min<long long>(1LL << 62, std::numeric_limits<long>::max() / 2 + 1));

// Calls f(key, field, default, lowest, highest) for every stored key, in the
// order they are written and read. Index 0 of the item families is never
// stored; the best scores count from 0.
template <class F>
void each_key(GameState& s, F&& f) {
  f("Active Player", s.active_player, 0, 0, kCharacters - 1);
  f("Active Sky", s.active_back, 0, 0, kSkies - 1);
  f("Active Ground", s.active_ground, 0, 0, kGrounds - 1);
  f("Active Hat", s.active_hat, 0, 0, kHats - 1);
  f("Active Rope", s.active_rope, 0, 0, kRopes - 1);
  for (int i = 1; i < kCharacters; ++i) f("Player " + std::to_string(i), s.player[i], 0, 0, 1);
  for (int i = 1; i < kSkies; ++i) f("Back " + std::to_string(i), s.back[i], 0, 0, 1);
  for (int i = 1; i < kGrounds; ++i) f("Ground " + std::to_string(i), s.ground[i], 0, 0, 1);
  for (int i = 1; i < kHats; ++i) f("Hat " + std::to_string(i), s.hat[i], 0, 0, 1);
  for (int i = 1; i < kRopes; ++i) f("Rope " + std::to_string(i), s.ropee[i], 0, 0, 1);
  // Skips may carry the ladder past its end; every reader copes with that.
  f("Challenge", s.challenge, 1, 1, 1000000);
  f("Sound", s.sound, 1, 0, 1);
  f("Mode", s.mode, 0, 0, kModes - 1);
  f("Coins", s.coins, 0, -kAny, kAny);
  f("Direction", s.dirr, 1, -1, 1);
  f("Rated", s.rated, 0, 0, 1);
  f("Plays", s.playz, 0, -kAny, kAny);
  f("Hops", s.hopz, 0, -kAny, kAny);
  f("Jumps", s.jumpz, 0, -kAny, kAny);
  f("x2", s.x2, 0, 0, 1);
  f("Checked", s.checked, 1, 0, 1);
  f("Shuffle", s.shuffle, 0, 0, 1);
  for (int i = 0; i < kModes; ++i) f("Hi " + std::to_string(i), s.hi[i], 0, -kAny, kAny);
}

}  // namespace

std::string save_path(const Game& g) {
  return g.save_dir + "/" + g.s.fname;
}

void init_save(Game& g) {
  g.s.fname = "zindaloo.ini";
  if (!g.sv.ini->exists(save_path(g))) save_update(g);
  save_read(g);
}

void save_update(Game& g) {
  IniStore& ini = *g.sv.ini;
  ini.open(save_path(g));
  each_key(g.s, [&](const std::string& key, auto& field, long, long, long) {
    ini.write(kSection, key, static_cast<long>(field));
  });
  ini.close();
}

void save_read(Game& g) {
  IniStore& ini = *g.sv.ini;
  ini.open(save_path(g));
  each_key(g.s, [&](const std::string& key, auto& field, long def, long lo, long hi) {
    const long v = ini.read(kSection, key, def);
    // Values the game could not use (an item past its category, a direction of
    // 0, a mode of 12) read as their defaults instead of indexing past a table.
    // Counters beyond their bound keep as much as they can: the bound.
    const long used = lo == -kAny ? std::clamp(v, lo, hi) : v >= lo && v <= hi ? v : def;
    field = static_cast<std::remove_reference_t<decltype(field)>>(used);
  });
  ini.close();
  // The direction is a sign: a stored 0 reads as the default too.
  if (g.s.dirr == 0) g.s.dirr = 1;
}

}  // namespace zl
