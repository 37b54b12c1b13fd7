/*
 * Checks the launch parameters for an account name, and can append one read from the first usable
 * credentials file. add_file_credentials does not look for a name already present, so a caller
 * that wants the parameters to win must ask names_account first.
 */
#include "app/launch_credentials.h"

#include <filesystem>
#include <fstream>

namespace zl {

namespace {

// The launcher's file is three short lines; a larger one is not its.
constexpr std::uintmax_t kMaxFile = 4096;

std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

}  // namespace

bool names_account(const LaunchParams& launch) {
  for (const auto& [k, v] : launch)
    if (k == "gjapi_username") return true;
  return false;
}

bool add_file_credentials(LaunchParams& launch, const std::vector<std::string>& dirs) {
  namespace fs = std::filesystem;
  for (const std::string& dir : dirs) {
    if (dir.empty()) continue;
    const fs::path file = fs::path(dir) / ".gj-credentials";
    std::error_code ec;
    // The error code overloads report a failure instead of throwing, so a missing or unreadable
    // file just moves the search to the next folder.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxFile || ec) continue;
    std::ifstream in(file);
    std::string version, name, token;
    if (!std::getline(in, version) || !std::getline(in, name)) continue;
    // The token line may be missing: the name is still taken, with an empty token.
    std::getline(in, token);
    name = trimmed(name);
    if (name.empty()) continue;
    launch.emplace_back("gjapi_username", name);
    launch.emplace_back("gjapi_token", trimmed(token));
    return true;
  }
  return false;
}

}  // namespace zl
