#pragma once
// Names and metadata of the game's sprites, fonts and sounds. The metadata
// (frame size, frame count, origin) is data, read from assets/sprites.json.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zl {

// clang-format off
#define ZL_SPRITES(X) \
  X(sPlayer) X(sShadow) X(sRope) X(sEnd) X(sBack) X(sGroundTop) X(sGroundBottom) X(sLogoUpper) \
  X(sLogoLower) X(sPsst) X(sBank) X(sCoin) X(sDiamond) X(sDust) X(sStar) X(sHat1) X(sHat2) \
  X(sHat3) X(sHat4) X(sHat5) X(sHat6) X(sHat7) X(sHat8) X(sHat9) X(sHat10) X(sHat11) X(sHat12) \
  X(sPause) X(confetti) X(sCircle) X(sStore) X(sGC) X(sNew) X(sRedo) X(sSound) X(sTwitter) \
  X(sDir) X(sShuffle) X(sDia) X(sInfo) X(sSpin) X(sRibbon) X(sLock) X(sCheckbox)
// clang-format on

enum class Spr {
#define ZL_ENUM(n) n,
  ZL_SPRITES(ZL_ENUM)
#undef ZL_ENUM
      Count
};

inline constexpr std::array<std::string_view, static_cast<int>(Spr::Count)> kSpriteNames = {
#define ZL_NAME(n) #n,
    ZL_SPRITES(ZL_NAME)
#undef ZL_NAME
};

enum class Font { fntScore, fntCoins, fntText, fntLose, fntIntro, fntTiny, Count };
inline constexpr std::array<std::string_view, static_cast<int>(Font::Count)> kFontNames = {
    "fntScore", "fntCoins", "fntText", "fntLose", "fntIntro", "fntTiny"};

// clang-format off
#define ZL_SOUNDS(X) \
  X(sndLose) X(sndRecord) X(sndRopeTurn) X(sndJump) X(sndPress) X(sndDiamond) X(sndCoin) \
  X(sndClick) X(sndBuy) X(sndReward) X(sndDenied) X(sndTick) X(sndOink) X(sndLoseHat) \
  X(sndLoseCharacter) X(sndMusic)
// clang-format on

enum class Sound {
#define ZL_ENUM(n) n,
  ZL_SOUNDS(ZL_ENUM)
#undef ZL_ENUM
      Count
};

inline constexpr std::array<std::string_view, static_cast<int>(Sound::Count)> kSoundNames = {
#define ZL_NAME(n) #n,
    ZL_SOUNDS(ZL_NAME)
#undef ZL_NAME
};

template <class E>
constexpr int idx(E e) {
  return static_cast<int>(e);
}

struct SpriteInfo {
  std::string file;  // relative to the assets folder
  int w = 0, h = 0, frames = 0;
  int cols = 1;  // frames per row of the sheet (of each part)
  double xorig = 0, yorig = 0;
  // A sprite split over several files, part_frames frames in each, in place
  // of one file: frame i is frame i % part_frames of parts[i / part_frames].
  std::vector<std::string> parts;
  int part_frames = 0;
};

struct FontInfo {
  std::string file;  // the copy in assets/fonts/ if any, else the Debian font package's path
  int size = 16;     // point size at a pixel scale of 1
};

// Everything the game needs to know about its art without loading pixels.
class AssetTable {
 public:
  // Reads sprites.json, fonts.json and sounds.json in dir; returns an error text or "".
  std::string load(const std::string& dir);
  const SpriteInfo& sprite(Spr s) const { return sprites_[idx(s)]; }
  const FontInfo& font(Font f) const { return fonts_[idx(f)]; }
  const std::string& sound_file(Sound s) const { return sounds_[idx(s)]; }
  const std::string& dir() const { return dir_; }

 private:
  // The tables read from parsed JSON; file names the one being read.
  std::string read_tables(const std::string& dir, const nlohmann::json& sprites,
                          const nlohmann::json& fonts, const nlohmann::json& sounds,
                          const char*& file);
  std::string dir_;
  std::array<SpriteInfo, idx(Spr::Count)> sprites_{};
  std::array<FontInfo, idx(Font::Count)> fonts_{};
  std::array<std::string, idx(Sound::Count)> sounds_{};
};

}  // namespace zl
