#pragma once
#include <string>

namespace zl {

// Percent-encodes a text so that it is safe as a query value (libcurl's escaping).
std::string percent_encode(const std::string& text);

}  // namespace zl
