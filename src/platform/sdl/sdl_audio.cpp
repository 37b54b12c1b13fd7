#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

namespace zl {

SdlAudio::SdlAudio(const AssetTable& assets) {
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "zindaloo: no audio device, running silent: %s\n", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(kLoopChannels);
  for (int i = 0; i < idx(Sound::Count); ++i) {
    const Sound cue = static_cast<Sound>(i);
    const std::string& file = assets.sound_file(cue);
    const std::string path = assets.dir() + "/" + file;
    bool loaded = false;
    if (!file.empty() && cue == kStreamed) loaded = (stream_ = Mix_LoadMUS(path.c_str()));
    if (!file.empty() && cue != kStreamed) loaded = (chunks_[i] = Mix_LoadWAV(path.c_str()));
    if (!loaded)
      std::fprintf(stderr, "zindaloo: sound %s: cannot load %s: %s\n",
                   std::string(kSoundNames[i]).c_str(), path.c_str(), Mix_GetError());
  }
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (stream_) Mix_FreeMusic(stream_);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

void SdlAudio::play(Sound s) {
  if (Mix_Chunk* c = open_ ? chunks_[idx(s)] : nullptr) Mix_PlayChannel(-1, c, 0);
}

void SdlAudio::loop(Sound s, int priority) {
  if (open_ && s == kStreamed) {
    Mix_PlayMusic(stream_, -1);
    return;
  }
  Mix_Chunk* c = open_ ? chunks_[idx(s)] : nullptr;
  if (!c) return;
  // A cue loops at most once: asked again, it starts over on its own channel.
  // Else a free loop channel if there is one, else the one of lowest priority,
  // provided the new cue matters at least as much.
  int pick = -1;
  for (int ch = 0; ch < kLoopChannels && pick < 0; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) pick = ch;
  for (int ch = 0; ch < kLoopChannels && pick < 0; ++ch)
    if (!Mix_Playing(ch)) pick = ch;
  if (pick < 0) {
    int low = 0;
    for (int ch = 1; ch < kLoopChannels; ++ch)
      if (loop_priority_[ch] < loop_priority_[low]) low = ch;
    if (loop_priority_[low] > priority) return;
    pick = low;
  }
  loop_priority_[pick] = priority;
  Mix_PlayChannel(pick, c, -1);
}

bool SdlAudio::is_playing(Sound s) {
  if (open_ && s == kStreamed) return Mix_PlayingMusic() != 0;
  Mix_Chunk* c = open_ ? chunks_[idx(s)] : nullptr;
  if (!c) return false;
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
  return false;
}

void SdlAudio::set_hidden(bool hidden) {
  if (!open_) return;
  if (hidden) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

void SdlAudio::stop_all() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

}  // namespace zl
