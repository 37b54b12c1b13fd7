// The save file under faults: failed writes, unreadable or odd files, stray
// bytes, extreme numbers and symlinks never lose what is on disk.
#include <SimpleIni.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/ini_store.h"
#include "progression/save_file.h"
#include "round/controller.h"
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

int count_aside(const fs::path& dir) {
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("zindaloo.ini.unreadable-", 0) == 0) ++n;
  return n;
}

// Reads `text` as the save through a scene restart, as at launch.
void restart_with(test::TestGame& t, const std::string& text) {
  std::ofstream(t.save_dir + "/zindaloo.ini", std::ios::binary) << text;
  t.g->engine.request_scene_restart();
  t.run(1);
}

TEST(SaveSafetyTest, AFailedWriteKeepsTheOldSaveAndNoTemporaryFile) {
  test::TestGame t;
  t.g->s.coins = 500;
  save_update(*t.g);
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
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(stored(save, "Coins"), "500");
  EXPECT_FALSE(fs::exists(save.string() + ".tmp"));
  save_update(*t.g);  // room again: the write goes through
  EXPECT_EQ(stored(save, "Coins"), "9");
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
  EXPECT_EQ(stored(save_path(*t.g), "Mode"), "3");
}

TEST(SaveSafetyTest, NumbersReadWholeAndInsideTheRangeOfLong) {
  const struct {
    const char* text;
    std::optional<long> want;
  } cases[] = {
      {"9223372036854775807", LONG_MAX},
      {"-9223372036854775808", LONG_MIN},
      {"9223372036854775808", LONG_MAX},
      {"500.7", 501},
      {"1e3", 1000},
      {"-2.5", -3},
      {"1e300", LONG_MAX},
      {"-inf", LONG_MIN},
      {"9.223372036854775807e18", LONG_MAX},
      {" 42 ", 42},
      {"nan", std::nullopt},
      {"banana", std::nullopt},
      {"12abc", std::nullopt},
      {"1.5kg", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_whole(c.text), c.want) << c.text;
  EXPECT_EQ(commas(LONG_MIN), "-9,223,372,036,854,775,808");
  EXPECT_EQ(commas(LONG_MAX), "9,223,372,036,854,775,807");

  test::TestGame t;
  restart_with(t, "[Save]\nCoins = 9223372036854775807\nHi 2 = 500.7\nPlays = 1e3\n");
  // A counter keeps room for the game's additions: past 2^62 it reads as 2^62.
  EXPECT_EQ(t.g->s.coins, 1L << 62);
  EXPECT_EQ(t.g->s.hi[2], 501);
  EXPECT_EQ(t.g->s.playz, 1000);
  save_update(*t.g);
  EXPECT_EQ(stored(save_path(*t.g), "Coins"), "4611686018427387904");
  restart_with(t, "[Save]\nCoins = -9223372036854775808\nHops = 4611686018427387903\n");
  EXPECT_EQ(t.g->s.coins, -(1L << 62));
  EXPECT_EQ(t.g->s.hopz, 4611686018427387903);
  Bot bot;  // plays rounds: counters and the balance grow without overflow
  t.bot = &bot;
  t.run(6000);
  EXPECT_GT(t.g->s.hopz, 4611686018427387903);
}

TEST(SaveSafetyTest, AnUnreadableSaveIsMovedAsideOnceBeforeTheFirstWrite) {
  test::TestGame t;
  const fs::path save = save_path(*t.g);
  // Not a regular file: a folder where the save should be, holding something.
  fs::remove(save);
  fs::create_directories(save / "inside");
  t.g->engine.request_scene_restart();
  t.run(1);
  EXPECT_EQ(t.g->s.coins, 0);
  EXPECT_TRUE(fs::is_directory(save));  // reading changes nothing
  t.g->s.coins = 12;
  save_update(*t.g);
  save_update(*t.g);
  EXPECT_EQ(stored(save, "Coins"), "12");
  EXPECT_EQ(count_aside(t.save_dir), 1);
  for (const auto& e : fs::directory_iterator(t.save_dir))
    if (e.path().filename().string().rfind("zindaloo.ini.unreadable-", 0) == 0) {
      EXPECT_TRUE(fs::exists(e.path() / "inside"));
    }
  EXPECT_FALSE(fs::exists(save.string() + ".tmp"));
}

TEST(SaveSafetyTest, ASymlinkedSaveIsWrittenThroughToItsTarget) {
  test::TestGame t;
  const fs::path save = save_path(*t.g);
  const fs::path target = fs::path(t.save_dir) / "elsewhere" / "real.ini";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "[Save]\nCoins = 5\n";
  fs::remove(save);
  fs::create_symlink(target, save);
  t.g->engine.request_scene_restart();
  t.run(1);
  EXPECT_EQ(t.g->s.coins, 5);
  t.g->s.coins = 7;
  save_update(*t.g);
  EXPECT_TRUE(fs::is_symlink(save));
  EXPECT_EQ(stored(target, "Coins"), "7");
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
