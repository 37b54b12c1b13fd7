#include "platform/ini_store.h"

#include <SimpleIni.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace zl {

namespace {

class FileIniStore : public IniStore {
 public:
  bool exists(const std::string& path) override { return std::filesystem::exists(path); }
  void open(const std::string& path) override {
    path_ = path;
    dirty_ = false;
    ini_.Reset();
    ini_.SetUnicode(true);
    ini_.LoadFile(path.c_str());
  }
  double read(const std::string& section, const std::string& key, double def) override {
    const char* v = ini_.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v) return def;
    char* end = nullptr;
    double d = std::strtod(v, &end);
    return end == v ? def : d;
  }
  void write(const std::string& section, const std::string& key, double value) override {
    char buf[64];
    if (std::floor(value) == value && std::fabs(value) < 1e15)
      std::snprintf(buf, sizeof buf, "%.0f", value);
    else
      std::snprintf(buf, sizeof buf, "%.17g", value);
    ini_.SetValue(section.c_str(), key.c_str(), buf);
    dirty_ = true;
  }
  void close() override {
    if (dirty_) {
      // Write beside the file, then rename over it, so a crash mid-write
      // never leaves a half-written save.
      const std::string tmp = path_ + ".tmp";
      if (ini_.SaveFile(tmp.c_str(), false) >= 0) {
        std::error_code ec;
        std::filesystem::rename(tmp, path_, ec);
      }
    }
    ini_.Reset();
    dirty_ = false;
  }

 private:
  CSimpleIniA ini_;
  std::string path_;
  bool dirty_ = false;
};

}  // namespace

std::unique_ptr<IniStore> make_file_ini_store() {
  return std::make_unique<FileIniStore>();
}

}  // namespace zl
