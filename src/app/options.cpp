/*
 * Turns the argument list into an Options struct and holds the usage, help and version texts.
 * parse_options walks the list once, left to right; an option that takes a value also uses up the
 * argument after it, and what matches no option and lacks a leading "--" becomes a launch
 * parameter. The first error ends the walk with the struct partly filled, so the caller must look
 * at the error before using it. A new option needs a branch in the parser and a line in both
 * texts.
 */
#include "app/options.h"

#include <cerrno>
#include <cstdlib>

#include "app/version.h"

namespace zl {

const char* const kUsage =
    "usage: zindaloo [--help] [--version] [--platform desktop|ios|android] [--display WxH]\n"
    "                [--headless] [--frames N] [--seed S] [--save-dir DIR] [--input FILE]\n"
    "                [--dump-state FILE] [--trace FILE] [--screenshot FRAME:FILE]...\n"
    "                [--set NAME=VALUE]... [--bot] [--bot-skill P] [--net-lockstep]\n"
    "                [launch parameters such as gjapi_username=NAME]\n";

std::string version_text() {
  return std::string("zindaloo ") + kVersion + "\n";
}

std::string help_text() {
  return std::string("Usage: zindaloo [OPTION]... [NAME=VALUE]...\nZindaloo ") + kVersion +
         ", a one-button game: jump the swinging rope.\n"
         "Click or tap to jump, hold to jump higher; Space or Up does the same.\n"
         "\n"
         "Options:\n"
         "  -h, --help               show this help and exit\n"
         "      --version            show the version and exit\n"
         "      --platform KIND      the kind of device emulated: desktop (default), ios or\n"
         "                           android\n"
         "      --display WxH        the display size the screen is fitted to\n"
         "      --headless           run without a window or sound, as fast as possible\n"
         "      --frames N           run N frames, then exit\n"
         "      --seed S             seed the random numbers with S instead of the clock\n"
         "      --save-dir DIR       keep the save and settings.ini in DIR\n"
         "      --input FILE         play the scripted input in FILE\n"
         "      --dump-state FILE    after the last frame, write the state as JSON to FILE\n"
         "                           (- for standard output)\n"
         "      --trace FILE         write the state after every frame to FILE (JSON Lines)\n"
         "      --screenshot FRAME:FILE  save the frame FRAME as a PNG in FILE\n"
         "      --set NAME=VALUE     override a setting of config/zindaloo.ini\n"
         "      --bot                let the game play itself\n"
         "      --bot-skill P        the chance, 0 to 1, that the bot times a jump right\n"
         "      --net-lockstep       after each frame, wait for the online replies in flight\n"
         "\n"
         "Other arguments are launch parameters, NAME=VALUE, as a game launcher passes\n"
         "them (gjapi_username, gjapi_token).\n"
         "\n"
         "Progress is kept in zindaloo.ini in the per-user data folder\n"
         "(~/.local/share/zindaloo/zindaloo/ on Linux, %APPDATA%\\zindaloo\\zindaloo\\ on\n"
         "Windows); settings.ini beside it holds the player's own settings.\n";
}

namespace {

// Accepts a string only if all of it is a number: "12x" stops at the x and fails. Signs and
// leading blanks pass, so callers check the range themselves. errno is cleared first because
// strtol sets it on overflow but never resets it. out is written even when the result is false.
bool to_long(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == '\0' && errno == 0;
}

// The largest display side taken: far past any screen, well inside int.
constexpr long kMaxDisplaySide = 100000;

// An unknown option's name, without any "=value" glued to it.
std::string option_name(const std::string& a) {
  // With no "=" find gives npos and the whole argument is kept; "--foo=abc" becomes "--foo".
  std::string name = a.substr(0, a.find('='));
  if (name.size() > 40) name = name.substr(0, 40) + "...";
  return name;
}

}  // namespace

// error must be empty on entry, as the loop runs only while it is.
Options parse_options(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Moves the loop's own index on, so the value is not read again as an option. It is taken
  // whatever it looks like: "--input --bot" names a file called "--bot".
  auto value = [&](std::size_t& i) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = args[i] + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size() && error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--net-lockstep") {
      o.net_lockstep = true;
    } else if (a == "--bot-skill") {
      auto v = value(i);
      if (!v) break;
      char* end = nullptr;
      o.bot_skill = std::strtod(v->c_str(), &end);
      // The range test is negated so that "nan", for which every comparison is false, is refused
      // as well. An empty string needs its own check, since strtod stops at its end and gives 0.
      if (v->empty() || *end != '\0' || !(o.bot_skill >= 0 && o.bot_skill <= 1))
        error = "--bot-skill wants a chance from 0 to 1";
    } else if (a == "--platform") {
      auto v = value(i);
      if (!v) break;
      if (*v == "desktop")
        o.platform = PlatformKind::Desktop;
      else if (*v == "ios")
        o.platform = PlatformKind::IOS;
      else if (*v == "android")
        o.platform = PlatformKind::Android;
      else
        error = "--platform wants desktop, ios or android";
    } else if (a == "--display") {
      auto v = value(i);
      if (!v) break;
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
      // "720x2" is not a whole number. The limits are tested while the sides are still long, so
      // the casts to int lose nothing.
      const auto x = v->find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !to_long(v->substr(0, x), w) || !to_long(v->substr(x + 1), h) ||
          w <= 0 || h <= 0 || w > kMaxDisplaySide || h > kMaxDisplaySide)
        error = "--display wants WxH, each side 1 to " + std::to_string(kMaxDisplaySide);
      else
        o.display = {static_cast<int>(w), static_cast<int>(h)};
    } else if (a == "--frames") {
      auto v = value(i);
      if (!v) break;
      // Zero is a valid count. Negative ones are refused, so the default of -1 cannot be asked
      // for.
      if (!to_long(*v, o.frames) || o.frames < 0) error = "--frames wants a count";
    } else if (a == "--seed") {
      auto v = value(i);
      if (!v) break;
      long s = 0;
      if (!to_long(*v, s)) error = "--seed wants a number";
      // A negative seed wraps round: -1 becomes the largest 64-bit value.
      o.seed = static_cast<std::uint64_t>(s);
    } else if (a == "--save-dir") {
      // No break is needed when the value is missing: value() has set the error, and the loop
      // condition ends the walk.
      if (auto v = value(i)) o.save_dir = *v;
    } else if (a == "--input") {
      if (auto v = value(i)) o.input_file = *v;
    } else if (a == "--dump-state") {
      if (auto v = value(i)) o.dump_file = *v;
    } else if (a == "--trace") {
      if (auto v = value(i)) o.trace_file = *v;
    } else if (a == "--screenshot") {
      auto v = value(i);
      if (!v) break;
      // Only the first colon splits, so the file name may hold more of them: "120:a:b.png" is
      // frame 120 and file "a:b.png". An empty file name is refused.
      const auto c = v->find(':');
      long f = 0;
      if (c == std::string::npos || !to_long(v->substr(0, c), f) || c + 1 >= v->size())
        error = "--screenshot wants FRAME:FILE";
      else
        o.screenshots.emplace_back(f, v->substr(c + 1));
    } else if (a == "--set") {
      auto v = value(i);
      if (!v) break;
      // Later "=" signs belong to the value: "a=b=c" sets a to "b=c". The value may be empty, the
      // name may not.
      const auto eq = v->find('=');
      if (eq == std::string::npos || eq == 0)
        error = "--set wants NAME=VALUE";
      else
        o.sets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
    } else if (a.rfind("--", 0) == 0) {
      // Known options are compared whole, so "--bot=1" ends up here too and is reported as
      // "--bot".
      error = "unknown option " + option_name(a);
    } else {
      // What a launcher passes: name=value, or anything else as it is.
      const auto eq = a.find('=');
      // A single dash does not make an option, apart from -h: "-x" is kept as a launch parameter
      // with an empty value.
      if (eq == std::string::npos)
        o.launch.emplace_back(a, "");
      else
        o.launch.emplace_back(a.substr(0, eq), a.substr(eq + 1));
    }
  }
  return o;
}

}  // namespace zl
