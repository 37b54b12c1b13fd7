#pragma once
// Sound effects and looped cues with SDL_mixer. Without an audio device every
// call does nothing, so the game simply runs silent.
#include <array>

#include "platform/assets.h"
#include "platform/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace zl {

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(const AssetTable& assets);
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

 private:
  static constexpr int kChannels = 16;
  static constexpr int kLoopChannels = 2;  // reserved, never taken by play()

  bool open_ = false;
  std::array<Mix_Chunk*, idx(Sound::Count)> chunks_{};
  // The music is streamed from its file (decoding it whole at start-up would
  // cost more than the rest of the start together); the effects are decoded once.
  static constexpr Sound kStreamed = Sound::sndMusic;
  _Mix_Music* stream_ = nullptr;
  std::array<int, kLoopChannels> loop_priority_{};
};

}  // namespace zl
