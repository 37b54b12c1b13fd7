#pragma once
// Sound effects and looped cues with SDL_mixer. Without an audio device every
// call does nothing, so the game simply runs silent.
#include <array>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace zl {

class SdlAudio : public Audio {
 public:
  // Later: nothing is opened until warm_up() is called, which does the work a
  // piece at a time, so that no piece holds up a frame (the browser, where sound
  // cannot be heard before the first press anyway). Until the device is open,
  // effects asked for are dropped and loops wait for it.
  enum class Start { Now, Later };
  explicit SdlAudio(const AssetTable& assets, Start start = Start::Now);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(Sound s) override;
  void loop(Sound s, int priority) override;
  bool is_playing(Sound s) override;
  void stop_all() override;

  bool open() const { return open_; }
  // Silent while the window is out of sight; what played picks up where it was.
  void set_hidden(bool hidden);
  // One piece of a later start: the device, then one cue decoded. False once
  // nothing is left to do.
  bool warm_up();

 private:
  static constexpr int kChannels = 16;
  static constexpr int kLoopChannels = 2;  // reserved, never taken by play()

  bool open_device();
  // A cue decoded on first use (all at once at a start now).
  void load(int i);
  Mix_Chunk* chunk(Sound s);

  const AssetTable& assets_;
  bool open_ = false;
  bool tried_open_ = false;
  bool hidden_ = false;
  int next_load_ = 0;  // the next cue warm_up() decodes
  std::array<bool, idx(Sound::Count)> loaded_{};
  std::array<Mix_Chunk*, idx(Sound::Count)> chunks_{};
  // The music is streamed from its file (decoding it whole at start-up would
  // cost more than the rest of the start together); the effects are decoded once.
  static constexpr Sound kStreamed = Sound::sndMusic;
  _Mix_Music* stream_ = nullptr;
  std::array<int, kLoopChannels> loop_priority_{};
  std::vector<std::pair<Sound, int>> waiting_loops_;  // asked for before the device opened
};

}  // namespace zl
