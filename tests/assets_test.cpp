// The art geometry the rules rely on, and that every sheet and sound exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "test_game.h"

namespace zl {
namespace {

// Ties the art to constants in the code: the player's height to PH, and the sky, ground and rope
// frame counts to kSkies, kGrounds and kRopes. Changing one side alone breaks that match.
TEST(AssetsTest, GeometryTheRulesDependOn) {
  const AssetTable& a = test::assets();
  const SpriteInfo& player = a.sprite(Spr::sPlayer);
  EXPECT_EQ(player.w, 256);
  EXPECT_EQ(player.h, 256);  // PH
  EXPECT_EQ(player.frames, 45);
  EXPECT_DOUBLE_EQ(player.xorig, 128);
  EXPECT_DOUBLE_EQ(player.yorig, 128);
  for (Spr s : {Spr::sBack, Spr::sGroundTop, Spr::sGroundBottom}) {
    EXPECT_EQ(a.sprite(s).w, 256);
    EXPECT_EQ(a.sprite(s).h, 256);
    EXPECT_DOUBLE_EQ(a.sprite(s).xorig, 0);
    EXPECT_DOUBLE_EQ(a.sprite(s).yorig, 0);
  }
  EXPECT_EQ(a.sprite(Spr::sBack).frames, 7);
  EXPECT_EQ(a.sprite(Spr::sGroundTop).frames, 9);
  EXPECT_EQ(a.sprite(Spr::sRope).frames, 10);
  // Lower bounds only, so the rope art may grow without failing here.
  EXPECT_GE(a.sprite(Spr::sRope).w, 128);
  EXPECT_GE(a.sprite(Spr::sRope).h, 8);
  EXPECT_EQ(a.sprite(Spr::sEnd).frames, 3);
}

// Each loop runs up to the enum's Count, so a new entry placed before it is checked without
// touching this test.
TEST(AssetsTest, EverySheetAndSoundIsOnDisk) {
  const AssetTable& a = test::assets();
  for (int i = 0; i < idx(Spr::Count); ++i) {
    const SpriteInfo& s = a.sprite(static_cast<Spr>(i));
    // A sheet split into parts is checked part by part; one without parts falls back to its single
    // file.
    for (const std::string& file : s.parts.empty() ? std::vector{s.file} : s.parts)
      EXPECT_TRUE(std::filesystem::exists(a.dir() + "/" + file)) << kSpriteNames[i] << " " << file;
  }
  for (int i = 0; i < idx(Sound::Count); ++i)
    EXPECT_TRUE(std::filesystem::exists(a.dir() + "/" + a.sound_file(static_cast<Sound>(i))))
        << kSoundNames[i];
  // Font entries already hold a usable path, so the asset folder is not put in front as it is
  // above.
  for (int i = 0; i < idx(Font::Count); ++i)
    EXPECT_TRUE(std::filesystem::exists(a.font(static_cast<Font>(i)).file)) << kFontNames[i];
}

// An install from source carries copies of the fonts in assets/fonts/; those win
// over the font packages' files that fonts.json names.
TEST(AssetsTest, AFontCopyBesideTheAssetsWins) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("zl_assets_" + std::to_string(::getpid()));
  fs::create_directories(dir / "fonts");
  for (const char* f : {"sprites.json", "sounds.json", "fonts.json"})
    fs::copy_file(fs::path(ZL_SOURCE_DIR) / "assets" / f, dir / f);
  const std::string system = test::assets().font(Font::fntScore).file;
  const fs::path copy = dir / "fonts" / fs::path(system).filename();
  fs::copy_file(system, copy);
  AssetTable a;
  ASSERT_EQ(a.load(dir.string()), "");
  EXPECT_EQ(a.font(Font::fntScore).file, copy.string());
  EXPECT_EQ(a.font(Font::fntLose).file, copy.string());  // the same face, another size
  // No copy of this font's file was made, so it must resolve just as in the shared table.
  EXPECT_EQ(a.font(Font::fntCoins).file, test::assets().font(Font::fntCoins).file);
  fs::remove_all(dir);
}

// Each case spoils one entry in one of the three files, and the error from load must mention that
// file; the rest of the wording is free.
TEST(AssetsTest, AValueOfTheWrongTypeNamesItsFile) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zl_badtype_" + std::to_string(::getpid()));
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"sprites.json", R"({"sPlayer": {"w": "wide"}})"},
      {"sprites.json", R"({"sPlayer": [1, 2]})"},
      {"fonts.json", R"({"fntScore": 12})"},
      {"sounds.json", R"({"sndJump": {"file": "x.wav"}})"},
  };
  for (const auto& c : cases) {
    // The folder is built anew for each case, so a file spoiled by the last one cannot cause the
    // next error.
    fs::create_directories(dir);
    for (const char* f : {"sprites.json", "sounds.json", "fonts.json"})
      fs::copy_file(fs::path(ZL_SOURCE_DIR) / "assets" / f, dir / f);
    // The entry replaced, everything else as shipped.
    std::ifstream in(dir / c.file);
    auto j = nlohmann::json::parse(in);
    in.close();
    const auto bad = nlohmann::json::parse(c.text);
    // Replaces whole top-level entries: in the first case sPlayer is left with nothing but its bad
    // w.
    for (const auto& [k, v] : bad.items()) j[k] = v;
    // The unnamed stream closes at the end of this statement, so the text is on disk before load
    // reads it.
    std::ofstream(dir / c.file, std::ios::trunc) << j.dump();
    AssetTable a;
    const std::string err = a.load(dir.string());
    EXPECT_NE(err.find(c.file), std::string::npos) << c.text << ": " << err;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace zl
