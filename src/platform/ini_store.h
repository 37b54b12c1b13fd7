#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace zl {

// The INI store on real files (SimpleIni). Numbers are stored as whole
// numbers, so stored counters read back equal. A file that exists but cannot
// be read or parsed (or is not a regular file) reads as empty and is moved
// aside to NAME.unreadable-TIME before the first write replaces it. Writes
// go through a symlinked file to its target and never leave a partial file.
std::unique_ptr<IniStore> make_file_ini_store();

// The bytes of an INI file as the parser should see them: every line cut at
// its first control byte, so a stray NUL costs only its own line.
std::string clean_ini_bytes(std::string_view bytes);

// A stored value as a whole number: whole numbers exactly, other forms
// ("500.7", "1e3") rounded to the nearest, held inside the range of long;
// nothing when the text is not a number.
std::optional<long> parse_whole(const char* text);

}  // namespace zl
