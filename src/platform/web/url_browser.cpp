// Percent-encoding in the browser, which has no libcurl: its own
// encodeURIComponent, with the few characters it leaves alone that libcurl
// escapes, so that both builds send (and sign) the same addresses.
#include <emscripten.h>

#include <cstdlib>

#include "platform/url.h"

// clang-format off
EM_JS(char*, zl_js_percent_encode, (const char* text), {
  var s = encodeURIComponent(UTF8ToString(text)).replace(/[^A-Za-z0-9%_.~-]/g, function(c) {
    return '%' + c.charCodeAt(0).toString(16).toUpperCase();
  });
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// clang-format on

namespace zl {

std::string percent_encode(const std::string& text) {
  char* out = zl_js_percent_encode(text.c_str());
  if (!out) return "";
  std::string s(out);
  std::free(out);
  return s;
}

}  // namespace zl
