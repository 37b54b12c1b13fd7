#pragma once
// The account a launcher hands over in a ".gj-credentials" file (three lines:
// a version, the user name, the token).
#include <string>
#include <utility>
#include <vector>

namespace zl {

using LaunchParams = std::vector<std::pair<std::string, std::string>>;

// True when a launch parameter already names an account.
bool names_account(const LaunchParams& launch);

// Reads DIR/.gj-credentials from the first folder that has one and adds its
// user name and token as gjapi_username and gjapi_token. False when no folder
// has a readable file with a user name.
bool add_file_credentials(LaunchParams& launch, const std::vector<std::string>& dirs);

}  // namespace zl
