// The save file under faults: failed reads and writes, odd encodings, odd
// files and links, a second game on the same save, a slow disk and extreme
// numbers never lose what is on disk.
#include <SimpleIni.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/file_io.h"
#include "platform/ini_store.h"
#include "platform/save_store.h"
#include "progression/save_file.h"
#include "round/controller.h"
#include "screens/notif.h"
#include "test_game.h"
#include "world/text.h"

namespace zl {
namespace {

namespace fs = std::filesystem;

std::string stored(const fs::path& p, const char* key) {
  CSimpleIniA ini;
  if (ini.LoadFile(p.c_str()) < 0) return "(unreadable)";
  const char* v = ini.GetValue("Save", key, nullptr);
  return v ? v : "(missing)";
}

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void put(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// The names in dir that start with prefix.
std::vector<std::string> named(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(prefix, 0) == 0)
      out.push_back(e.path().filename().string());
  return out;
}

// The notices the game is showing, not those already leaving.
std::vector<std::string> notices(Game& g) {
  std::vector<std::string> out;
  g.engine.each<oNotif>([&](oNotif& n) {
    if (!n.message.empty() && n.phase == 0) out.push_back(n.message);
  });
  return out;
}

// Reads `text` as the save through a scene restart, as at launch.
void restart_with(test::TestGame& t, const std::string& text) {
  t.ini->wait();
  put(t.save_dir + "/zindaloo.ini", text);
  t.g->engine.request_scene_restart();
  t.run(1);
}

// A game started on a save folder prepared by `files` (given the folder).
std::unique_ptr<test::TestGame> start_on(const std::function<void(const fs::path&)>& files) {
  return std::make_unique<test::TestGame>(PlatformKind::Desktop,
                                          [&](Game& g) { files(g.save_dir); });
}

const char kRich[] = "[Save]\nCoins = 5000\nPlays = 900\nChallenge = 20\nPlayer 3 = 1\nMode = 2\n";

TEST(SaveSafetyTest, AFailedWriteKeepsTheOldSaveAndNoTemporaryFile) {
  test::TestGame t;
  t.g->s.coins = 500;
  save_update(*t.g);
  t.ini->wait();
  const fs::path save = save_path(*t.g);
  ASSERT_EQ(stored(save, "Coins"), "500");
  // A file size limit makes every write past 16 bytes fail, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit tight = old;
  tight.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  t.g->s.coins = 9;
  save_update(*t.g);
  t.ini->wait();
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(stored(save, "Coins"), "500");
  EXPECT_TRUE(named(t.save_dir, "zindaloo.ini.tmp").empty());
  EXPECT_TRUE(notices(*t.g).empty());
  save_update(*t.g);  // room again: the write goes through, and the failure is told
  t.ini->wait();
  EXPECT_EQ(stored(save, "Coins"), "9");
  ASSERT_EQ(notices(*t.g).size(), 1u);
  EXPECT_NE(notices(*t.g)[0].find("could not be written"), std::string::npos);
}

TEST(SaveSafetyTest, StrayControlBytesCostOnlyTheirOwnLine) {
  test::TestGame t;
  const char text[] = "[Save]\nCoins = 5\0junk\nMode = 3\nHops = 7\x01x\nJumps = 8\n";
  restart_with(t, std::string(text, sizeof text - 1));
  EXPECT_EQ(t.g->s.coins, 5);
  EXPECT_EQ(t.g->s.mode, 3);
  EXPECT_EQ(t.g->s.hopz, 7);
  EXPECT_EQ(t.g->s.jumpz, 8);
  save_update(*t.g);
  t.ini->wait();
  EXPECT_EQ(stored(save_path(*t.g), "Mode"), "3");
}

TEST(SaveSafetyTest, NumbersReadWholeAndInsideSixtyFourBits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    const char* text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", kMax},
      {"3000000000", 3000000000},
      {"500.7", 501},
      {"1e3", 1000},
      {"-2.5", -3},
      {"1e300", kMax},
      {"-inf", kMin},
      {"9.223372036854775807e18", kMax},
      {" 42 ", 42},
      {"nan", std::nullopt},
      {"banana", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5kg", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_whole(c.text), c.want) << c.text;
  EXPECT_EQ(commas(kMin), "-9,223,372,036,854,775,808");
  EXPECT_EQ(commas(kMax), "9,223,372,036,854,775,807");

  test::TestGame t;
  restart_with(t, "[Save]\nCoins = 9223372036854775807\nHi 2 = 500.7\nPlays = 1e3\n");
  // A counter keeps room for the game's additions: past 2^62 it reads as 2^62.
  EXPECT_EQ(t.g->s.coins, std::int64_t{1} << 62);
  EXPECT_EQ(t.g->s.hi[2], 501);
  EXPECT_EQ(t.g->s.playz, 1000);
  save_update(*t.g);
  t.ini->wait();
  EXPECT_EQ(stored(save_path(*t.g), "Coins"), "4611686018427387904");
  restart_with(t, "[Save]\nCoins = -9223372036854775808\nHops = 4611686018427387903\n");
  EXPECT_EQ(t.g->s.coins, -(std::int64_t{1} << 62));
  EXPECT_EQ(t.g->s.hopz, 4611686018427387903);
  Bot bot;  // plays rounds: counters and the balance grow without overflow
  t.bot = &bot;
  t.run(6000);
  EXPECT_GT(t.g->s.hopz, 4611686018427387903);
}

TEST(SaveSafetyTest, AFailedReadNeverCostsTheSaveAndIsRetriedAtTheNextWrite) {
  // One read fails at start-up (an I/O error; on Windows, a file another
  // program holds open): the game plays from the factory values, apart.
  auto t = start_on([](const fs::path& dir) {
    put(dir / "zindaloo.ini", kRich);
    fail_next_reads(1);
  });
  Game& g = *t->g;
  const fs::path save = save_path(g), apart = apart_path(g);
  EXPECT_EQ(g.save_mode, Game::SaveMode::Apart);
  EXPECT_EQ(g.s.coins, 0);
  ASSERT_EQ(notices(g).size(), 1u);
  EXPECT_NE(notices(g)[0].find("could not be read"), std::string::npos);
  EXPECT_EQ(bytes_of(save), kRich);
  t->run(300);  // past the intro, whose end sends the mode banner away: the notice stays
  EXPECT_EQ(notices(g).size(), 1u);

  // Still failing at the first round end: the save is not touched, the
  // progress goes beside it.
  g.s.coins = 30, g.s.playz = 2, g.s.player[5] = 1, g.s.mode = 4;
  fail_next_reads(1);
  save_update(g);
  t->ini->wait();
  EXPECT_EQ(bytes_of(save), kRich);
  EXPECT_EQ(stored(apart, "Coins"), "30");

  // It reads at the next: the two are merged into the save, and said so once.
  g.s.coins = 40;
  save_update(g);
  t->ini->wait();
  EXPECT_EQ(g.save_mode, Game::SaveMode::Saving);
  EXPECT_EQ(g.s.coins, 5040);
  EXPECT_EQ(g.s.playz, 902);
  EXPECT_EQ(g.s.challenge, 20);
  EXPECT_EQ(g.s.player[3], 1);
  EXPECT_EQ(g.s.player[5], 1);
  EXPECT_EQ(g.s.mode, 4);  // a setting changed in this run wins
  EXPECT_EQ(stored(save, "Coins"), "5040");
  EXPECT_EQ(stored(save, "Player 3"), "1");
  EXPECT_FALSE(fs::exists(apart));
  ASSERT_EQ(notices(g).size(), 1u);
  EXPECT_NE(notices(g)[0].find("read again"), std::string::npos);
}

TEST(SaveSafetyTest, WhatWasKeptApartOrAsideIsMergedAtTheNextStart) {
  std::string utf16 = "\xFF\xFE";  // an old run's unreadable copy, in UTF-16
  for (const char c : std::string("[Save]\r\nCoins = 100\r\nHi 0 = 77\r\n")) utf16 += {c, '\0'};
  auto t = start_on([&](const fs::path& dir) {
    put(dir / "zindaloo.ini", kRich);
    put(dir / "zindaloo.ini.apart", "[Save]\nCoins = 30\nPlays = 2\nSound = 0\n");
    put(dir / "zindaloo.ini.unreadable-20250101T000000Z", utf16);
    put(dir / "zindaloo.ini.unreadable-20250102T000000Z", "no save in here");
  });
  Game& g = *t->g;
  EXPECT_EQ(g.save_mode, Game::SaveMode::Saving);
  EXPECT_EQ(g.s.coins, 5130);
  EXPECT_EQ(g.s.playz, 902);
  EXPECT_EQ(g.s.hi[0], 77);
  EXPECT_EQ(g.s.sound, 0);
  EXPECT_EQ(g.s.mode, 2);
  EXPECT_EQ(stored(save_path(g), "Coins"), "5130");
  // What was merged is gone; what still holds no save is kept.
  EXPECT_EQ(
      named(t->save_dir, "zindaloo.ini."),
      (std::vector<std::string>{"zindaloo.ini.lock", "zindaloo.ini.unreadable-20250102T000000Z"}));
  EXPECT_TRUE(notices(g).empty());
}

TEST(SaveSafetyTest, MergingAddsCountersAndKeepsTheLargerItemsAndBests) {
  const SaveValues old = {
      {"Coins", 5000},   {"Plays", 900}, {"Hi 1", 50}, {"Player 3", 1},
      {"Challenge", 20}, {"Mode", 2},    {"Sound", 1}, {"Hops", 4611686018427387904}};
  const SaveValues extra = {{"Coins", -20},   {"Plays", 3}, {"Hi 1", 60}, {"Player 3", 0},
                            {"Challenge", 2}, {"Mode", 0},  {"Sound", 0}, {"Hops", 5}};
  const SaveValues m = merge_saves(old, extra);
  const auto at = [&](const char* k) {
    for (const auto& [key, v] : m)
      if (key == k) return v;
    return std::int64_t{-999};
  };
  EXPECT_EQ(at("Coins"), 4980);  // a run from 0 that spent more than it earned
  EXPECT_EQ(at("Plays"), 903);
  EXPECT_EQ(at("Hi 1"), 60);
  EXPECT_EQ(at("Player 3"), 1);
  EXPECT_EQ(at("Challenge"), 20);
  EXPECT_EQ(at("Mode"), 2);                      // left at its factory value: the old one stays
  EXPECT_EQ(at("Sound"), 0);                     // changed: the new one wins
  EXPECT_EQ(at("Hops"), std::int64_t{1} << 62);  // held at the bound, no overflow
  EXPECT_EQ(m.size(), 76u);
}

TEST(SaveSafetyTest, EditorEncodingsReadAndWhatHoldsNoKeyIsSetAside) {
  const std::string text = "[Save]\r\nCoins = 42\r\nMode = 3\r\n";
  const auto utf16 = [&](bool little) {
    std::string out;
    for (const char c : text) out += little ? std::string{c, '\0'} : std::string{'\0', c};
    return out;
  };
  const std::string readable[] = {"\xEF\xBB\xBF" + text, "\xFF\xFE" + utf16(true),
                                  "\xFE\xFF" + utf16(false), utf16(true), utf16(false)};
  for (const std::string& bytes : readable) {
    test::TestGame t;
    restart_with(t, bytes);
    EXPECT_EQ(t.g->s.coins, 42) << bytes.size();
    EXPECT_EQ(t.g->s.mode, 3) << bytes.size();
    EXPECT_TRUE(named(t.save_dir, "zindaloo.ini.unreadable").empty());
  }
  // Bytes with no key in them: moved aside as they are, and a new save begun.
  const std::string garbage = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + "Coins";
  for (const std::string& bytes : {garbage, std::string("[Other]\nCoins = 5\n")}) {
    test::TestGame t;
    restart_with(t, bytes);
    t.ini->wait();
    const auto aside = named(t.save_dir, "zindaloo.ini.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(bytes_of(fs::path(t.save_dir) / aside[0]), bytes);
    EXPECT_EQ(stored(save_path(*t.g), "Coins"), "0");
  }
}

TEST(SaveSafetyTest, OneSaveHasOneWriter) {
  test::TestGame first;
  first.g->s.coins = 11;
  save_update(*first.g);
  first.ini->wait();
  const std::string before = bytes_of(save_path(*first.g));
  test::TestGame second(PlatformKind::Desktop, [&](Game& g) { g.save_dir = first.save_dir; });
  Game& g = *second.g;
  EXPECT_EQ(g.save_mode, Game::SaveMode::Off);
  EXPECT_EQ(g.s.coins, 11);  // it plays from the save
  ASSERT_EQ(notices(g).size(), 1u);
  EXPECT_NE(notices(g)[0].find("already running"), std::string::npos);
  g.s.coins = 99;
  save_update(g);
  g.engine.request_scene_restart();
  second.run(1);
  save_update(g);
  second.ini->wait();
  EXPECT_EQ(bytes_of(save_path(g)), before);
  EXPECT_EQ(g.s.coins, 99);         // a restart keeps what it played
  EXPECT_TRUE(notices(g).empty());  // told once
  first.g->s.coins = 12;            // the first goes on saving
  save_update(*first.g);
  first.ini->wait();
  EXPECT_EQ(stored(save_path(*first.g), "Coins"), "12");
  // Once the first has gone, the save is free for the next.
  const std::string path = first.save_dir + "/other.ini";
  auto a = make_file_save_store(), b = make_file_save_store();
  EXPECT_TRUE(a->claim(path));
  EXPECT_FALSE(b->claim(path));
  a.reset();
  EXPECT_TRUE(b->claim(path));
}

TEST(SaveSafetyTest, WritesAreMadeInOrderFromTheStateAtTheCall) {
  test::TestGame t;
  const fs::path save = save_path(*t.g);
  for (int i = 1; i <= 50; ++i) {
    t.g->s.coins = i;
    save_update(*t.g);
  }
  t.g->s.coins = 1000;  // after the last call: not in any write
  t.ini->wait();
  EXPECT_EQ(stored(save, "Coins"), "50");
  // The store's end waits for the last write.
  t.g->s.coins = 77;
  save_update(*t.g);
  t.ini.reset();
  EXPECT_EQ(stored(save, "Coins"), "77");
  t.ini = make_file_save_store();
  t.g->sv.save = t.ini.get();
}

TEST(SaveSafetyTest, AnOversizeSaveIsReadSetAsideAndWrittenSmall) {
  const std::string big = std::string(kRich) + "; " + std::string(kSaveSizeLimit, 'x') + "\n";
  auto t = start_on([&](const fs::path& dir) { put(dir / "zindaloo.ini", big); });
  t->ini->wait();
  EXPECT_EQ(t->g->s.coins, 5000);
  const auto aside = named(t->save_dir, "zindaloo.ini.oversize-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(fs::file_size(fs::path(t->save_dir) / aside[0]), big.size());
  EXPECT_LT(fs::file_size(save_path(*t->g)), 4096u);
  EXPECT_EQ(stored(save_path(*t->g), "Coins"), "5000");
}

// A save path that is not a regular file, or a link to one: never renamed,
// followed or written over; this run's progress goes apart.
TEST(SaveSafetyTest, OddFilesAndLinksAtTheSaveAreLeftAlone) {
  const fs::path outside = fs::temp_directory_path() / ("zl_outside_" + std::to_string(::getpid()));
  fs::create_directories(outside / "folder" / "inside");
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
      {"a link to a folder", [&](const fs::path& p) { fs::create_symlink(outside / "folder", p); }},
      {"a dangling link", [&](const fs::path& p) { fs::create_symlink(outside / "unmounted", p); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    auto t = start_on([&](const fs::path& dir) { c.make(dir / "zindaloo.ini"); });
    Game& g = *t->g;
    const fs::path save = save_path(g);
    const auto type = fs::symlink_status(save).type();
    const auto link = type == fs::file_type::symlink ? fs::read_symlink(save) : fs::path();
    EXPECT_EQ(g.save_mode, Game::SaveMode::Apart) << c.what;
    EXPECT_EQ(notices(g).size(), 1u) << c.what;
    g.s.coins = 8;
    save_update(g);
    save_update(g);
    t->ini->wait();
    EXPECT_EQ(fs::symlink_status(save).type(), type) << c.what;
    if (type == fs::file_type::symlink) {
      EXPECT_EQ(fs::read_symlink(save), link) << c.what;
    }
    EXPECT_EQ(stored(apart_path(g), "Coins"), "8") << c.what;
    EXPECT_EQ(named(t->save_dir, "zindaloo.ini.").size(), 2u) << c.what;  // .apart, .lock
  }
  EXPECT_TRUE(fs::is_directory(outside / "folder" / "inside"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "unmounted")));
  fs::remove_all(outside);
}

TEST(SaveSafetyTest, ASymlinkedSaveIsWrittenThroughToItsTarget) {
  const fs::path target = fs::temp_directory_path() / ("zl_target_" + std::to_string(::getpid()));
  fs::create_directories(target);
  put(target / "real.ini", "[Save]\nCoins = 5\n");
  auto t = start_on(
      [&](const fs::path& dir) { fs::create_symlink(target / "real.ini", dir / "zindaloo.ini"); });
  EXPECT_EQ(t->g->s.coins, 5);
  t->g->s.coins = 7;
  save_update(*t->g);
  t->ini->wait();
  EXPECT_TRUE(fs::is_symlink(save_path(*t->g)));
  EXPECT_EQ(stored(target / "real.ini", "Coins"), "7");
  EXPECT_EQ(named(target, "real.ini").size(), 1u);  // no temporary file left there
  fs::remove_all(target);
}

TEST(SaveSafetyTest, TheTemporaryFileIsNewEveryTimeAndStaleOnesGo) {
  const fs::path outside = fs::temp_directory_path() / ("zl_victim_" + std::to_string(::getpid()));
  put(outside, "precious");
  auto t = start_on([&](const fs::path& dir) {
    put(dir / "zindaloo.ini", kRich);
    ASSERT_EQ(::mkfifo((dir / "zindaloo.ini.tmp").c_str(), 0600), 0);  // would hang an open
    fs::create_symlink(outside, dir / "zindaloo.ini.tmp-0000000000000001");
    fs::create_directories(dir / "zindaloo.ini.tmp-0000000000000002");
    put(dir / "zindaloo.ini.tmp-0000000000000003", "[Save]\nCoins = 1\n");
  });
  Game& g = *t->g;
  g.s.coins = 6;
  save_update(g);
  t->ini->wait();
  EXPECT_EQ(stored(save_path(g), "Coins"), "6");
  EXPECT_EQ(bytes_of(outside), "precious");
  // A folder is no temporary file of ours to remove; the rest went.
  EXPECT_EQ(named(t->save_dir, "zindaloo.ini.tmp"),
            std::vector<std::string>{"zindaloo.ini.tmp-0000000000000002"});
  fs::remove(outside);
}

TEST(SaveSafetyTest, WithNoSaveFolderTheGamePlaysAndSaysItWillNotSave) {
  const fs::path work = fs::current_path();
  auto t = start_on([](const fs::path&) {});
  test::TestGame none(PlatformKind::Desktop, [](Game& g) { g.save_dir = ""; });
  EXPECT_EQ(none.g->save_mode, Game::SaveMode::Off);
  ASSERT_EQ(notices(*none.g).size(), 1u);
  none.g->s.coins = 4;
  save_update(*none.g);
  none.ini->wait();
  EXPECT_FALSE(fs::exists(work / "zindaloo.ini"));
  // The game binary without HOME: no save in the working folder either.
  const fs::path dir = fs::path(t->save_dir) / "work";
  fs::create_directories(dir);
  const std::string cmd = "cd " + dir.string() + " && env -u HOME -u XDG_DATA_HOME " + ZL_BINARY +
                          " --headless --frames 30 --dump-state - 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("progress will not be saved"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(SaveSafetyTest, SaveFoldersThatCannotBeSearchedNeverCrash) {
  const fs::path base = fs::temp_directory_path() / ("zl_odd_" + std::to_string(::getpid()));
  fs::create_directories(base);
  std::ofstream(base / "plain") << "x";
  fs::create_symlink(base / "loop", base / "loop");
  const std::string cases[] = {
      (base / "plain" / "sub").string(),       // a file where a folder should be
      (base / "loop").string(),                // a symlink loop
      (base / std::string(300, 'n')).string()  // a name too long
  };
  for (const std::string& dir : cases) {
    test::TestGame t(PlatformKind::Desktop, [&](Game& g) { g.save_dir = dir; });
    t.g->s.coins = 3;
    save_update(*t.g);
    t.run(300);
    EXPECT_EQ(t.g->engine.first<oControl>()->okayy, 1) << dir;
  }
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(base / "loop")));
  fs::remove_all(base);
}

}  // namespace
}  // namespace zl

namespace zl {
namespace {

TEST(SettingsTest, OutOfRangeNumbersFallBackToTheDefault) {
  Settings s;
  s.set("GAMEJOLT_TABLE_BASE", "9223372036854775807");
  EXPECT_EQ(s.get_int("GAMEJOLT_TABLE_BASE", 0, 0, kIdLimit), 0);
  s.set("GAMEJOLT_TABLE_BASE", "99999999999999999999");
  EXPECT_EQ(s.get_int("GAMEJOLT_TABLE_BASE", 4), 4);
  s.set("GAMEJOLT_TABLE_BASE", "123");
  EXPECT_EQ(s.get_int("GAMEJOLT_TABLE_BASE", 0, 0, kIdLimit), 123);
}

}  // namespace
}  // namespace zl
