// The save file: 76 keys in section "Save", created with factory values when
// missing, written whole at a round end, read whole at start-up.
#include "progression/save_file.h"

#include <SimpleIni.h>
#include <gtest/gtest.h>

#include <fstream>

#include "round/controller.h"
#include "round/player.h"
#include "round/rope.h"
#include "round/set_vars.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

// The save as the game last queued it.
void load(CSimpleIniA& ini, test::TestGame& t) {
  t.ini->wait();
  const std::string path = save_path(*t.g);
  ASSERT_GE(ini.LoadFile(path.c_str()), 0) << path;
}

TEST(SaveFileTest, FirstStartWritesTheFactoryValues) {
  test::TestGame t;
  CSimpleIniA ini;
  load(ini, t);
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys("Save", keys);
  EXPECT_EQ(keys.size(), 76u);
  for (const auto& k : keys) {
    const std::string name = k.pItem;
    const bool one =
        name == "Challenge" || name == "Sound" || name == "Direction" || name == "Checked";
    EXPECT_STREQ(ini.GetValue("Save", k.pItem), one ? "1" : "0") << name;
  }
  EXPECT_EQ(ini.GetValue("Save", "Player 0"), nullptr);  // index 0 is never stored
  EXPECT_NE(ini.GetValue("Save", "Player 14"), nullptr);
  EXPECT_NE(ini.GetValue("Save", "Hi 0"), nullptr);
  EXPECT_EQ(ini.GetValue("Save", "Hi 10"), nullptr);
}

// A game whose save folder already holds `text` as zindaloo.ini.
struct Preloaded {
  explicit Preloaded(const std::string& text) {
    std::ofstream(first.save_dir + "/zindaloo.ini") << text;
    first.g->engine.request_scene_restart();  // the set-up runs again and reads it
    first.run(1);
  }
  test::TestGame first;
  GameState& s() { return first.g->s; }
};

TEST(SaveFileTest, MissingKeysReadAsDefaults) {
  Preloaded p("[Save]\nCoins = 500\n");
  EXPECT_EQ(p.s().coins, 500);
  EXPECT_EQ(p.s().challenge, 1);
  EXPECT_EQ(p.s().sound, 1);
  EXPECT_EQ(p.s().dirr, 1);
  EXPECT_EQ(p.s().checked, 1);
  for (int i = 1; i < kCharacters; ++i) EXPECT_EQ(p.s().player[i], 0);
  EXPECT_EQ(p.s().player[0], 1);
}

TEST(SaveFileTest, UnusableValuesReadAsDefaults) {
  Preloaded p(
      "[Save]\nActive Player = 99\nMode = 12\nDirection = 0\nChallenge = 0\nHat 3 = 7\n"
      "Sound = banana\nCoins = -5\nHi 4 = 1234\n");
  EXPECT_EQ(p.s().active_player, 0);
  EXPECT_EQ(p.s().mode, 0);
  EXPECT_EQ(p.s().dirr, 1);
  EXPECT_EQ(p.s().challenge, 1);
  EXPECT_EQ(p.s().hat[3], 0);
  EXPECT_EQ(p.s().sound, 1);
  EXPECT_EQ(p.s().coins, -5);  // a balance is used as read
  EXPECT_EQ(p.s().hi[4], 1234);
}

TEST(SaveFileTest, EveryStoredFieldSurvivesAWriteAndARead) {
  test::TestGame t;
  GameState& s = t.g->s;
  s.active_player = 14, s.active_back = 6, s.active_ground = 8, s.active_hat = 12;
  s.active_rope = 9, s.player[14] = 1, s.back[6] = 1, s.ground[8] = 1, s.hat[12] = 1;
  s.ropee[9] = 1, s.hi[9] = 4321, s.challenge = 51, s.coins = 123456789, s.sound = 0;
  s.mode = 9, s.dirr = -1, s.rated = 1, s.playz = 1000, s.hopz = 15000, s.jumpz = 10000;
  s.x2 = 1, s.checked = 0, s.shuffle = 1;
  const GameState saved = s;
  save_update(*t.g);
  set_vars(s);
  save_read(*t.g);
  EXPECT_EQ(dump_state(s), dump_state(saved));
}

TEST(SaveFileTest, RoundEndWritesAndSceneRestartDropsWhatCameAfter) {
  test::TestGame t;
  t.run(260);
  GameState& s = t.g->s;
  s.coins = 40;
  t.g->engine.first<oPlayer>()->lose = 1;
  settle_round(*t.g);  // a round end saves
  s.coins = 99;        // banked after the write
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " key R\n"), "");
  t.run(1);
  EXPECT_EQ(s.coins, 40);
  EXPECT_EQ(s.playz, 1);
}

TEST(SaveFileTest, WipeKeySavesFactoryValuesAndRestarts) {
  test::TestGame t;
  t.run(260);
  t.g->s.coins = 777;
  save_update(*t.g);
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " key X\n"), "");
  t.run(1);
  EXPECT_EQ(t.g->s.coins, 0);
  EXPECT_EQ(t.g->engine.first<oControl>()->okayy, 0);  // back to the intro
  CSimpleIniA ini;
  load(ini, t);
  EXPECT_STREQ(ini.GetValue("Save", "Coins"), "0");
}

}  // namespace
}  // namespace zl
