/*
 * Keeps settings as text in one map, where a later load or set replaces an earlier value, so the
 * order of calls decides which source wins. Numbers are parsed only when asked for.
 */
#include "platform/settings.h"

#include <SimpleIni.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_io.h"

namespace zl {

bool Settings::load_file(const std::string& path) {
  CSimpleIniA ini;
  ini.SetUnicode(true);
  std::string bytes;
  // Returns before values_ is touched, so a failed load leaves earlier settings as they were.
  if (!read_regular_file(path, bytes) || ini.LoadData(bytes) < 0) return false;
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys("settings", keys);
  for (const auto& k : keys) values_[k.pItem] = ini.GetValue("settings", k.pItem, "");
  return true;
}

std::string Settings::get(const std::string& name, const std::string& def) const {
  auto it = values_.find(name);
  return it == values_.end() ? def : it->second;
}

long Settings::get_int(const std::string& name, long def) const {
  auto it = values_.find(name);
  if (it == values_.end() || it->second.empty()) return def;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it.
  errno = 0;
  const long v = std::strtol(it->second.c_str(), &end, 10);
  // The whole text must be used up: "12x" stops at the x and gives def.
  return end && *end == '\0' && errno == 0 ? v : def;
}

long Settings::get_int(const std::string& name, long def, long lo, long hi) const {
  const long v = get_int(name, def);
  // Falls back to def instead of clamping; def itself is not checked against the range.
  return v >= lo && v <= hi ? v : def;
}

bool Settings::is_secret(const std::string& name) {
  return name == "GAMEJOLT_PRIVATE_KEY";
}

}  // namespace zl
