#include "progression/save_file.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "screens/notif.h"
#include "world/game.h"

namespace zl {

namespace {

// Counters and balances: far past anything a player reaches, yet with room
// for every addition the game makes to them to stay inside 64 bits.
constexpr std::int64_t kAny = std::int64_t{1} << 62;

// How a key combines two saves (merge_saves).
enum class Merge { Add, Most, Latest };

constexpr std::string_view kApart =
    "Your save could not be read: progress is kept apart until it can be.";
constexpr std::string_view kBack =
    "Your save can be read again: this game's progress was added to it.";
constexpr std::string_view kElsewhere =
    "Zindaloo is already running with this save. Progress made here will not be saved.";
constexpr std::string_view kNowhere = "There is no folder to save in. Progress will not be saved.";
constexpr std::string_view kStuck =
    "Your save could not be read, nor a file beside it. Progress is not being saved.";
constexpr std::string_view kWriteFailed =
    "The save could not be written (is the disk full?). Progress is not being saved.";

// Calls f(key, field, default, lowest, highest, merge) for every stored key,
// in the order they are written and read. Index 0 of the item families is
// never stored; the best scores count from 0.
template <class S, class F>
void each_key(S& s, F&& f) {
  f("Active Player", s.active_player, 0, 0, kCharacters - 1, Merge::Latest);
  f("Active Sky", s.active_back, 0, 0, kSkies - 1, Merge::Latest);
  f("Active Ground", s.active_ground, 0, 0, kGrounds - 1, Merge::Latest);
  f("Active Hat", s.active_hat, 0, 0, kHats - 1, Merge::Latest);
  f("Active Rope", s.active_rope, 0, 0, kRopes - 1, Merge::Latest);
  for (int i = 1; i < kCharacters; ++i)
    f("Player " + std::to_string(i), s.player[i], 0, 0, 1, Merge::Most);
  for (int i = 1; i < kSkies; ++i) f("Back " + std::to_string(i), s.back[i], 0, 0, 1, Merge::Most);
  for (int i = 1; i < kGrounds; ++i)
    f("Ground " + std::to_string(i), s.ground[i], 0, 0, 1, Merge::Most);
  for (int i = 1; i < kHats; ++i) f("Hat " + std::to_string(i), s.hat[i], 0, 0, 1, Merge::Most);
  for (int i = 1; i < kRopes; ++i) f("Rope " + std::to_string(i), s.ropee[i], 0, 0, 1, Merge::Most);
  // Skips may carry the ladder past its end; every reader copes with that.
  f("Challenge", s.challenge, 1, 1, 1000000, Merge::Most);
  f("Sound", s.sound, 1, 0, 1, Merge::Latest);
  f("Mode", s.mode, 0, 0, kModes - 1, Merge::Latest);
  f("Coins", s.coins, 0, -kAny, kAny, Merge::Add);
  f("Direction", s.dirr, 1, -1, 1, Merge::Latest);
  f("Rated", s.rated, 0, 0, 1, Merge::Most);
  f("Plays", s.playz, 0, -kAny, kAny, Merge::Add);
  f("Hops", s.hopz, 0, -kAny, kAny, Merge::Add);
  f("Jumps", s.jumpz, 0, -kAny, kAny, Merge::Add);
  f("x2", s.x2, 0, 0, 1, Merge::Most);
  f("Checked", s.checked, 1, 0, 1, Merge::Latest);
  f("Shuffle", s.shuffle, 0, 0, 1, Merge::Latest);
  for (int i = 0; i < kModes; ++i)
    f("Hi " + std::to_string(i), s.hi[i], 0, -kAny, kAny, Merge::Most);
}

std::int64_t value_of(const SaveValues& v, const std::string& key, std::int64_t def) {
  for (const auto& [k, x] : v)
    if (k == key) return x;
  return def;
}

SaveValues snapshot(const GameState& s) {
  SaveValues out;
  each_key(s,
           [&](const std::string& key, const auto& field, std::int64_t, std::int64_t, std::int64_t,
               Merge) { out.emplace_back(key, static_cast<std::int64_t>(field)); });
  return out;
}

// Every key from v, or its default when v lacks it.
void apply_values(GameState& s, const SaveValues& v) {
  each_key(s, [&](const std::string& key, auto& field, std::int64_t def, std::int64_t lo,
                  std::int64_t hi, Merge) {
    const std::int64_t x = value_of(v, key, def);
    // Values the game could not use (an item past its category, a direction of
    // 0, a mode of 12) read as their defaults instead of indexing past a table.
    // Counters beyond their bound keep as much as they can: the bound.
    const std::int64_t used = lo == -kAny ? std::clamp(x, lo, hi) : x >= lo && x <= hi ? x : def;
    field = static_cast<std::remove_reference_t<decltype(field)>>(used);
  });
  // The direction is a sign: a stored 0 reads as the default too.
  if (s.dirr == 0) s.dirr = 1;
}

void show_notice(Game& g, std::string_view text) {
  g.engine.each<oNotif>([](oNotif& n) { n.phase = 1; });
  g.engine.create<oNotif>(0, 0)->message = std::string(text);
}

// Once a run: the player needs to know, not to be reminded at every round.
void tell(Game& g, std::string_view text) {
  if (g.save_told) return;
  g.save_told = true;
  show_notice(g, text);
}

// A file that reads but holds nothing of a save is kept, out of the way.
SaveRead read_setting_aside(SaveStore& st, const std::string& path) {
  SaveRead r = st.read(path);
  if (r.kind == SaveRead::Kind::NoKeys)
    r.kind =
        st.move_aside(path, "unreadable") ? SaveRead::Kind::Missing : SaveRead::Kind::Unreadable;
  return r;
}

void load(Game& g) {
  SaveStore& st = *g.sv.save;
  const std::string path = save_path(g), apart = apart_path(g);
  const SaveRead main = read_setting_aside(st, path);
  const SaveRead kept = read_setting_aside(st, apart);
  if (main.kind == SaveRead::Kind::Unreadable) {
    // Playing on from what was kept apart in earlier runs, if anything.
    g.save_mode =
        kept.kind == SaveRead::Kind::Unreadable ? Game::SaveMode::Off : Game::SaveMode::Apart;
    apply_values(g.s, kept.values);
    tell(g, g.save_mode == Game::SaveMode::Off ? kStuck : kApart);
    return;
  }
  g.save_mode = Game::SaveMode::Saving;
  SaveValues values = main.values;
  std::vector<std::string> done;
  // Earlier saves moved aside predate the one in place, which was begun afresh.
  for (const std::string& a : st.moved_aside(path, "unreadable")) {
    const SaveRead r = st.read(a);
    if (r.kind != SaveRead::Kind::Read) continue;
    values = merge_saves(r.values, values);
    done.push_back(a);
  }
  if (kept.kind == SaveRead::Kind::Read) {
    values = merge_saves(values, kept.values);
    done.push_back(apart);
  }
  // A file far larger than a save is kept, and the save written small.
  if (main.oversize) st.move_aside(path, "oversize");
  apply_values(g.s, values);
  if (main.kind != SaveRead::Kind::Read || main.oversize || !done.empty())
    st.write(path, snapshot(g.s), std::move(done));
}

}  // namespace

std::string save_path(const Game& g) {
  return g.save_dir + "/" + g.s.fname;
}

std::string apart_path(const Game& g) {
  return save_path(g) + ".apart";
}

SaveValues merge_saves(const SaveValues& old, const SaveValues& extra) {
  SaveValues out;
  GameState shape;  // only for the keys' names and rules
  each_key(shape, [&](const std::string& key, const auto&, std::int64_t def, std::int64_t,
                      std::int64_t, Merge how) {
    const std::int64_t o = value_of(old, key, def), e = value_of(extra, key, def);
    std::int64_t v = o;
    if (how == Merge::Add) {
      // Both held inside the counters' bound first; the sum stops at it.
      const std::int64_t a = std::clamp(o, -kAny, kAny), b = std::clamp(e - def, -kAny, kAny);
      v = b > 0 && a > kAny - b ? kAny : b < 0 && a < -kAny - b ? -kAny : a + b;
    } else if (how == Merge::Most) {
      v = std::max(o, e);
    } else if (e != def) {
      v = e;
    }
    out.emplace_back(key, v);
  });
  return out;
}

void init_save(Game& g) {
  g.s.fname = "zindaloo.ini";
  if (g.save_mode == Game::SaveMode::Unclaimed) {
    if (g.save_dir.empty()) {
      g.save_mode = Game::SaveMode::Off;
      tell(g, kNowhere);
    } else if (!g.sv.save->claim(save_path(g))) {
      // Another game writes this save: play from it, never write it.
      g.save_mode = Game::SaveMode::Off;
      g.save_memory = g.sv.save->read(save_path(g)).values;
      tell(g, kElsewhere);
    }
  }
  if (g.save_mode == Game::SaveMode::Off) {
    apply_values(g.s, g.save_memory);
    return;
  }
  load(g);
}

void save_update(Game& g) {
  if (g.save_mode == Game::SaveMode::Unclaimed) return;
  if (g.save_mode == Game::SaveMode::Off) {
    g.save_memory = snapshot(g.s);
    return;
  }
  SaveStore& st = *g.sv.save;
  if (st.write_failed()) tell(g, kWriteFailed);
  if (g.save_mode == Game::SaveMode::Apart) {
    // The save is tried again at every write; once it reads, the two become one.
    const SaveRead main = read_setting_aside(st, save_path(g));
    if (main.kind == SaveRead::Kind::Unreadable) {
      st.write(apart_path(g), snapshot(g.s));
      return;
    }
    apply_values(g.s, merge_saves(main.values, snapshot(g.s)));
    g.save_mode = Game::SaveMode::Saving;
    st.write(save_path(g), snapshot(g.s), {apart_path(g)});
    show_notice(g, kBack);
    return;
  }
  st.write(save_path(g), snapshot(g.s));
}

void save_read(Game& g) {
  apply_values(g.s, g.sv.save->read(save_path(g)).values);
}

}  // namespace zl
