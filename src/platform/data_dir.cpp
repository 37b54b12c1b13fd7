/*
 * Finds the data folder by testing candidates in order for assets/sprites.json; a given override
 * is returned as it is, without that test.
 */
#include "platform/data_dir.h"

#include <filesystem>
#include <fstream>

namespace zl {

namespace fs = std::filesystem;

namespace {

bool holds_data(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p / "assets" / "sprites.json", ec);
}

// Without "..", and without the trailing separator that SDL gives a folder.
std::string tidy(const fs::path& p) {
  fs::path n = p.lexically_normal();
  // After a trailing separator the file name is empty, so the parent is the same folder without
  // it; a bare root stays.
  if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();
  return n.string();
}

}  // namespace

std::string data_dir(const std::string& exe_dir, const std::string& override_dir) {
  if (!override_dir.empty()) return override_dir;
  if (exe_dir.empty()) return "";
  const fs::path exe(exe_dir);
  for (const fs::path& p : {exe / kInstalledDataDir, exe})
    if (holds_data(p)) return tidy(p);
  // Only the first line counts.
  std::ifstream marker(exe / kDataDirFile);
  std::string tree;
  if (marker && std::getline(marker, tree) && holds_data(tree)) return tidy(tree);
  return "";
}

}  // namespace zl
