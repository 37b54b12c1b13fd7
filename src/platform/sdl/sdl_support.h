#pragma once
// Small SDL services the runners need without a window.
#include <array>
#include <string>

#include "platform/assets.h"

namespace zl {

// The per-user data folder for this game (created if needed), or "".
std::string user_data_dir();
// The folder holding the running executable, or "".
std::string executable_dir();
// Each cue's length in frames at the given rate (0 when the file is missing).
std::array<long, idx(Sound::Count)> sound_lengths(const AssetTable& assets, int frame_rate);

}  // namespace zl
