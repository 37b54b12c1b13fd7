/*
 * Plays effects and looped cues through SDL_mixer, with one cue streamed as music and the rest
 * decoded into chunks. Two flags steer the calls: until an opening has been tried, loops queue up
 * and effects are dropped; after a failed try, playback calls do nothing. A deferred start relies
 * on repeated warm_up() calls, which open the device, hand the queue to loop() and then decode cue
 * by cue.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zl {

SdlAudio::SdlAudio(const AssetTable& assets, Start start) : assets_(assets) {
  if (start == Start::Later || !open_device()) return;
  for (int i = 0; i < idx(Sound::Count); ++i) load(i);
  next_load_ = idx(Sound::Count);
}

// Playback is halted before the music and chunks are freed, and they are freed while the mixer is
// still open.
SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (stream_) Mix_FreeMusic(stream_);
  for (Mix_Chunk* c : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
}

bool SdlAudio::open_device() {
  tried_open_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "zindaloo: no audio device, running silent: %s\n", Mix_GetError());
    return false;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  // Reserving channels 0 and 1 keeps them out of the mixer's own pick for channel -1, so effects
  // share 2 to 15.
  Mix_ReserveChannels(kLoopChannels);
  return true;
}

void SdlAudio::load(int i) {
  if (loaded_[i]) return;
  // Marked before the attempt, so a file that fails is reported once and not tried again.
  loaded_[i] = true;
  const Sound cue = static_cast<Sound>(i);
  const std::string& file = assets_.sound_file(cue);
  const std::string path = assets_.dir() + "/" + file;
  bool ok = false;
  if (!file.empty() && cue == kStreamed) ok = (stream_ = Mix_LoadMUS(path.c_str()));
  if (!file.empty() && cue != kStreamed) ok = (chunks_[i] = Mix_LoadWAV(path.c_str()));
  if (!ok)
    std::fprintf(stderr, "zindaloo: sound %s: cannot load %s: %s\n",
                 std::string(kSoundNames[i]).c_str(), path.c_str(), Mix_GetError());
}

Mix_Chunk* SdlAudio::chunk(Sound s) {
  if (!open_) return nullptr;
  load(idx(s));
  return chunks_[idx(s)];
}

bool SdlAudio::warm_up() {
  if (!tried_open_) {
    if (!open_device()) return false;
    if (hidden_) set_hidden(true);
    // The loops asked for meanwhile start now; nothing else could have been heard.
    const auto waiting = std::move(waiting_loops_);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    waiting_loops_.clear();
    for (const auto& [s, priority] : waiting) loop(s, priority);
    return true;
  }
  if (!open_) return false;
  while (next_load_ < idx(Sound::Count) && loaded_[next_load_]) ++next_load_;
  if (next_load_ >= idx(Sound::Count)) return false;
  load(next_load_++);
  return true;
}

void SdlAudio::play(Sound s) {
  // With all unreserved channels busy the effect is dropped. The streamed cue has no chunk, so it
  // makes no sound here.
  if (Mix_Chunk* c = chunk(s)) Mix_PlayChannel(-1, c, 0);
}

void SdlAudio::loop(Sound s, int priority) {
  if (!tried_open_) {
    // Asking again replaces the waiting entry, so the latest priority counts.
    std::erase_if(waiting_loops_, [s](const auto& w) { return w.first == s; });
    waiting_loops_.emplace_back(s, priority);
    return;
  }
  if (open_ && s == kStreamed) {
    load(idx(s));
    Mix_PlayMusic(stream_, -1);
    return;
  }
  Mix_Chunk* c = chunk(s);
  if (!c) return;
  // A cue loops at most once: asked again, it starts over on its own channel.
  // Else a free loop channel if there is one, else the one of lowest priority,
  // provided the new cue matters at least as much.
  int pick = -1;
  for (int ch = 0; ch < kLoopChannels && pick < 0; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) pick = ch;
  for (int ch = 0; ch < kLoopChannels && pick < 0; ++ch)
    if (!Mix_Playing(ch)) pick = ch;
  // With priorities 5 and 3 playing, a new cue of 3 replaces the second, while one of 2 is
  // refused. On a tie channel 0 gives way.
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
  if (!tried_open_)
    return std::any_of(waiting_loops_.begin(), waiting_loops_.end(),
                       [s](const auto& w) { return w.first == s; });
  if (open_ && s == kStreamed) return Mix_PlayingMusic() != 0;
  // A cue not decoded yet has not played.
  Mix_Chunk* c = open_ && loaded_[idx(s)] ? chunks_[idx(s)] : nullptr;
  if (!c) return false;
  // Mix_GetChunk still names the last chunk after a channel stops, hence the Mix_Playing test.
  for (int ch = 0; ch < kChannels; ++ch)
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
  return false;
}

void SdlAudio::set_hidden(bool hidden) {
  hidden_ = hidden;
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
  // Comes before the device check, so loops still waiting for it are forgotten too.
  waiting_loops_.clear();
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
}

}  // namespace zl
