// libFuzzer: the Game Jolt reply parser on any body, in both formats and with
// the first byte choosing the HTTP status.
#include <cstdint>
#include <string>

#include "platform/gamejolt_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int status = data[0] < 128 ? 200 : 100 + data[0];
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  using zl::GamejoltClient;
  (void)GamejoltClient::parse_reply(GamejoltClient::Format::Json, status, body);
  (void)GamejoltClient::parse_reply(GamejoltClient::Format::Dump, status, body);
  return 0;
}
