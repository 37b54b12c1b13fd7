#include "platform/settings.h"

#include <SimpleIni.h>

#include <cstdlib>

namespace zl {

bool Settings::load_file(const std::string& path) {
  CSimpleIniA ini;
  ini.SetUnicode(true);
  if (ini.LoadFile(path.c_str()) < 0) return false;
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
  long v = std::strtol(it->second.c_str(), &end, 10);
  return end && *end == '\0' ? v : def;
}

bool Settings::is_secret(const std::string& name) {
  return name == "GAMEJOLT_PRIVATE_KEY";
}

}  // namespace zl
