/*
 * Parses the command line and hands the options to run_game, whose result is the exit code. An
 * argument error is checked first and exits with 2, even beside --help; help wins over version.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "platform/console.h"
#include "platform/core_dumps.h"

int main(int argc, char** argv) {
  zl::forbid_core_dumps();
  zl::attach_parent_console();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const zl::Options o = zl::parse_options(args, error);
  if (!error.empty()) {
    std::fprintf(stderr, "zindaloo: %s\n%s", error.c_str(), zl::kUsage);
    return 2;
  }
  if (o.help || o.version) {
    std::fputs((o.help ? zl::help_text() : zl::version_text()).c_str(), stdout);
    return 0;
  }
  return zl::run_game(o);
}
