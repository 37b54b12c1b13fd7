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
// A reason the game cannot go on, on standard error and, on Windows, where
// a player started it without a console, in a message box too.
void tell_fatal(const std::string& reason);
// Each cue's length in frames at the given rate (0 when the file is missing).
std::array<long, idx(Sound::Count)> sound_lengths(const AssetTable& assets, int frame_rate);

}  // namespace zl
