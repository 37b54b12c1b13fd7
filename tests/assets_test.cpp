// The art geometry the rules rely on, and that every sheet and sound exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_game.h"

namespace zl {
namespace {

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
  EXPECT_GE(a.sprite(Spr::sRope).w, 128);
  EXPECT_GE(a.sprite(Spr::sRope).h, 8);
  EXPECT_EQ(a.sprite(Spr::sEnd).frames, 3);
}

TEST(AssetsTest, EverySheetAndSoundIsOnDisk) {
  const AssetTable& a = test::assets();
  for (int i = 0; i < idx(Spr::Count); ++i)
    EXPECT_TRUE(std::filesystem::exists(a.dir() + "/" + a.sprite(static_cast<Spr>(i)).file))
        << kSpriteNames[i];
  for (int i = 0; i < idx(Sound::Count); ++i)
    EXPECT_TRUE(std::filesystem::exists(a.dir() + "/" + a.sound_file(static_cast<Sound>(i))))
        << kSoundNames[i];
  for (int i = 0; i < idx(Font::Count); ++i)
    EXPECT_TRUE(std::filesystem::exists(a.font(static_cast<Font>(i)).file)) << kFontNames[i];
}

}  // namespace
}  // namespace zl
