// libFuzzer: the harness's input-file parser on any text.
#include <cstdint>
#include <string>

#include "app/harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zl::InputScript script;
  (void)script.parse(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
