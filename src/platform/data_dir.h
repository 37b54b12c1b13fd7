#pragma once
// Where the game's data (assets/ and config/) is, found from the executable's
// folder so that neither the working folder nor the source tree matters.
#include <string>

namespace zl {

// The build writes this file beside a development binary; it names the tree
// whose assets/ and config/ that binary uses. It is never installed.
inline constexpr const char* kDataDirFile = "data-dir.txt";

// Where an install puts the data, relative to the executable's folder: the
// build computes it from the install folders (e.g. "../share/games/zindaloo").
inline constexpr const char* kInstalledDataDir = ZL_DATA_FROM_BIN;

// In order: override when not empty; exe_dir/kInstalledDataDir (an install);
// exe_dir itself (an unpacked folder); the folder named by exe_dir/data-dir.txt
// (a build tree). Each must hold assets/sprites.json. "" when none does.
std::string data_dir(const std::string& exe_dir, const std::string& override_dir = "");

}  // namespace zl
