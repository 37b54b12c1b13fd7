#pragma once
// The command line of the game and its headless harness.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace zl {

struct Options {
  PlatformKind platform = PlatformKind::Desktop;
  std::optional<std::pair<int, int>> display;
  bool headless = false;
  long frames = -1;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> save_dir;
  std::optional<std::string> input_file;
  std::optional<std::string> dump_file;
  std::optional<std::string> trace_file;
  std::vector<std::pair<long, std::string>> screenshots;
  std::vector<std::pair<std::string, std::string>> sets;
  // Every argument not beginning with "--": name=value, or a bare name with no value.
  std::vector<std::pair<std::string, std::string>> launch;
  bool bot = false;
  double bot_skill = 1;       // chance that the bot times a jump right
  bool net_lockstep = false;  // after each frame, wait for the replies in flight
  bool help = false;
  bool version = false;
};

// Parses argv; on a bad argument returns the error text in `error`, which
// names the option but never repeats a value given (it may be a token).
Options parse_options(const std::vector<std::string>& args, std::string& error);
// The usage lines, shown with an argument error.
extern const char* const kUsage;
// --help: the usage, what the game is, every option and the version.
std::string help_text();
// --version: "zindaloo VERSION".
std::string version_text();

}  // namespace zl
