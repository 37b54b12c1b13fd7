#include "platform/utf8.h"

#include <nlohmann/json.hpp>

namespace zl {

std::string valid_utf8(const std::string& text) {
  // The JSON library's own replacement, there and back.
  using Json = nlohmann::json;
  const std::string quoted = Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
  return Json::parse(quoted).get<std::string>();
}

}  // namespace zl
