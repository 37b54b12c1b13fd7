// The mixer backend on SDL's dummy audio driver: looped cues never layer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zl
