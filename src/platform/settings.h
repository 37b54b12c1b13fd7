#pragma once
// Settings: names in capitals, read from config/zindaloo.ini, then the user's
// settings file, then the environment for secrets, then --set NAME=VALUE.
#include <algorithm>
#include <limits>
#include <map>
#include <string>

namespace zl {

// The highest id base a setting may give: adding a mode or an achievement
// index to it can never overflow (long has 32 bits on Windows and in the browser).
inline constexpr long kIdLimit =
    static_cast<long>(std::min<long long>(1LL << 40, std::numeric_limits<long>::max() / 2 + 1));

class Settings {
 public:
  // Reads the [settings] section of an INI file; a missing file changes nothing.
  bool load_file(const std::string& path);
  void set(const std::string& name, const std::string& value) { values_[name] = value; }
  bool has(const std::string& name) const { return values_.count(name) > 0; }
  std::string get(const std::string& name, const std::string& def = "") const;
  // A whole number; anything else (or out of range for long) gives def.
  long get_int(const std::string& name, long def = 0) const;
  // The same, also def outside lo..hi.
  long get_int(const std::string& name, long def, long lo, long hi) const;
  const std::map<std::string, std::string>& all() const { return values_; }

  // Names whose values are never shown or dumped.
  static bool is_secret(const std::string& name);

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace zl
