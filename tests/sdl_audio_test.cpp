// The mixer backend on SDL's dummy audio driver: looped cues never layer, and
// only the music is streamed.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "test_game.h"

namespace zl {
namespace {

// Effects play on channels, the music as the one stream.
int channels_playing() {
  int n = Mix_PlayingMusic() ? 1 : 0;
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) n += Mix_Playing(ch) ? 1 : 0;
  return n;
}

TEST(SdlAudioTest, AskingForALoopAgainStartsItOverInsteadOfLayeringIt) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SdlAudio audio(test::assets());
  if (!audio.open()) GTEST_SKIP() << "no dummy audio driver";
  audio.loop(Sound::sndMusic, 1);
  audio.loop(Sound::sndMusic, 1);
  EXPECT_EQ(channels_playing(), 1);
  EXPECT_TRUE(audio.is_playing(Sound::sndMusic));
  audio.stop_all();
  EXPECT_EQ(channels_playing(), 0);
}

// A later start (the browser, at the first press): an effect asked for before
// the device opens is dropped, a loop waits for it; stopped meanwhile, it does
// not start. Effects not decoded yet decode on first use.
TEST(SdlAudioTest, ALaterStartKeepsTheLoopsAskedForMeanwhile) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  {
    SdlAudio audio(test::assets(), SdlAudio::Start::Later);
    audio.loop(Sound::sndMusic, 1);
    audio.stop_all();
    ASSERT_TRUE(audio.warm_up());
    if (!audio.open()) GTEST_SKIP() << "no dummy audio driver";
    EXPECT_EQ(channels_playing(), 0);
  }
  SdlAudio audio(test::assets(), SdlAudio::Start::Later);
  audio.play(Sound::sndJump);
  audio.loop(Sound::sndMusic, 1);
  EXPECT_TRUE(audio.is_playing(Sound::sndMusic));
  EXPECT_FALSE(audio.is_playing(Sound::sndJump));
  ASSERT_TRUE(audio.warm_up());  // the device
  EXPECT_EQ(channels_playing(), 1);
  EXPECT_TRUE(Mix_PlayingMusic());
  audio.play(Sound::sndDenied);  // before warm_up() reaches it
  EXPECT_TRUE(audio.is_playing(Sound::sndDenied));
  int pieces = 0;
  while (audio.warm_up()) ++pieces;
  EXPECT_EQ(pieces, idx(Sound::Count) - 2);  // the music and sndDenied are loaded already
  EXPECT_FALSE(audio.warm_up());
  audio.stop_all();
}

// The browser build ships every effect compressed too: the music is still the
// one stream, and an effect in the same format still plays as an effect.
TEST(SdlAudioTest, OnlyTheMusicIsStreamedWhateverTheEffectsFormat) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("zl_audio_" + std::to_string(getpid()));
  fs::create_directories(dir / "sounds");
  const fs::path src = fs::path(test::assets().dir());
  fs::copy_file(src / "sprites.json", dir / "sprites.json");
  fs::copy_file(src / "fonts.json", dir / "fonts.json");
  fs::copy_file(src / "sounds" / "sndMusic.ogg", dir / "sounds" / "music.ogg");
  std::ofstream json(dir / "sounds.json");
  json << "{";
  for (int i = 0; i < idx(Sound::Count); ++i)
    json << (i ? "," : "") << '"' << kSoundNames[i] << "\": \"sounds/music.ogg\"";
  json << "}";
  json.close();
  AssetTable assets;
  ASSERT_EQ(assets.load(dir.string()), "");
  {
    SdlAudio audio(assets);
    if (!audio.open()) GTEST_SKIP() << "no dummy audio driver";
    audio.play(Sound::sndLose);  // the first cue: once taken for the stream
    EXPECT_EQ(channels_playing(), 1);
    EXPECT_FALSE(Mix_PlayingMusic());
    audio.loop(Sound::sndMusic, 1);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.stop_all();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zl
