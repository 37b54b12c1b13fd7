// libFuzzer: the save file's reader on any bytes, in any encoding. It must
// never crash, and what the parser sees never holds a control byte but tabs
// and line ends.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ini_store.h"
#include "platform/save_store.h"

namespace {

std::string scratch_file() {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir ? dir : "/tmp") + "/zl_fuzz_save_" + std::to_string(::getpid()) + ".ini";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char ch : zl::clean_ini_bytes(bytes)) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7f) std::abort();
  }
  (void)zl::parse_whole(bytes.c_str());

  (void)zl::ini_text_utf8(bytes);
  (void)zl::parse_ini_keys(bytes, "Save");

  static const std::string path = scratch_file();
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  static auto store = zl::make_file_save_store();
  (void)store->read(path);
  return 0;
}
