#include "platform/ini_store.h"

#include <SimpleIni.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "platform/file_io.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace zl {

namespace fs = std::filesystem;

std::string clean_ini_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  bool cut = false;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += '\n';
      cut = false;
    } else if (!cut) {
      if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
        cut = true;
      else
        out += ch;
    }
  }
  return out;
}

std::optional<long> parse_whole(const char* text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  // Only blanks may follow the number.
  const auto rest_blank = [](const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    return *p == '\0';
  };
  const long whole = std::strtol(text, &end, 10);
  if (end != text && errno == 0 && rest_blank(end)) return whole;
  // Decimal forms only: strtod would also take hexadecimal ("0x10").
  if (std::strpbrk(text, "xX")) return std::nullopt;
  const double d = std::strtod(text, &end);
  if (end == text || std::isnan(d) || !rest_blank(end)) return std::nullopt;
  // 2^63 is the first double past LONG_MAX; casting it would overflow.
  constexpr double kLimit = 9223372036854775808.0;
  const double r = std::round(d);
  if (r >= kLimit) return LONG_MAX;
  if (r <= -kLimit) return LONG_MIN;
  return static_cast<long>(r);
}

namespace {

// NAME.unreadable-20260101T120000Z, with -N added should that name be taken.
std::string aside_name(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  gmtime_s(&tm, &now);
#else
  gmtime_r(&now, &tm);
#endif
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  const std::string base = path + ".unreadable-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 1; fs::symlink_status(name, ec).type() != fs::file_type::not_found && n < 1000; ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

class FileIniStore : public IniStore {
 public:
  bool exists(const std::string& path) override {
    // Anything there, or anything that cannot be checked, counts as existing:
    // the read then finds it unreadable and nothing is written over it blindly.
    std::error_code ec;
    return fs::status(path, ec).type() != fs::file_type::not_found;
  }
  void open(const std::string& path) override {
    target_ = resolve_link(path);
    dirty_ = false;
    unreadable_ = false;
    ini_.Reset();
    ini_.SetUnicode(true);
    std::error_code ec;
    if (fs::status(target_, ec).type() == fs::file_type::not_found) return;
    std::string bytes;
    if (!read_regular_file(target_, bytes) || ini_.LoadData(clean_ini_bytes(bytes)) < 0) {
      ini_.Reset();
      unreadable_ = true;
    }
  }
  long read(const std::string& section, const std::string& key, long def) override {
    return parse_whole(ini_.GetValue(section.c_str(), key.c_str(), nullptr)).value_or(def);
  }
  void write(const std::string& section, const std::string& key, long value) override {
    ini_.SetValue(section.c_str(), key.c_str(), std::to_string(value).c_str());
    dirty_ = true;
  }
  void close() override {
    if (dirty_ && (!unreadable_ || move_aside())) {
      std::string text;
      if (ini_.Save(text) >= 0) write_file_atomically(target_, text);
#ifdef __EMSCRIPTEN__
      web::persist_files();  // the browser keeps the file only once synced
#endif
    }
    ini_.Reset();
    dirty_ = false;
    unreadable_ = false;
  }

 private:
  // Keeps what could not be read: the new file must not destroy it.
  bool move_aside() {
    std::error_code ec;
    fs::rename(target_, aside_name(target_), ec);
    return !ec;
  }

  CSimpleIniA ini_;
  std::string target_;
  bool dirty_ = false;
  bool unreadable_ = false;
};

}  // namespace

std::unique_ptr<IniStore> make_file_ini_store() {
  return std::make_unique<FileIniStore>();
}

}  // namespace zl
