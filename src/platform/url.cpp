/*
 * Copies libcurl's escaped text into a string and frees the original; failure gives "".
 */
#include "platform/url.h"

#include <curl/curl.h>

namespace zl {

std::string percent_encode(const std::string& text) {
  char* out = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
  if (!out) return "";
  std::string s(out);
  curl_free(out);
  return s;
}

}  // namespace zl
