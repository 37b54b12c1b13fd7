#pragma once
// The save's INI text: bytes in any encoding a text editor writes read as
// keys and whole numbers, and keys written back as UTF-8 text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace zl {

// The bytes as UTF-8: a UTF-8 byte-order mark dropped; UTF-16 in either byte
// order, with or without its mark (what editors save as "Unicode"), converted.
// Anything else is passed on as it is.
std::string ini_text_utf8(std::string_view bytes);

// The bytes of an INI file as the parser should see them: every line cut at
// its first control byte, so a stray NUL costs only its own line.
std::string clean_ini_bytes(std::string_view bytes);

// What a save file's bytes hold: every key of the section with a whole-number
// value, and whether the section has any key at all. Nothing when the text
// does not parse.
struct IniKeys {
  SaveValues values;
  bool any_key = false;
};
std::optional<IniKeys> parse_ini_keys(std::string_view bytes, const char* section);

// `base` (INI text, possibly "") with the values set in section, as text.
// What else base holds (other keys, other sections) is kept.
std::string write_ini_keys(const std::string& base, const char* section, const SaveValues& values);

// A stored value as a whole number: whole numbers exactly, other forms
// ("500.7", "1e3") rounded to the nearest, held inside 64 bits; nothing
// when the text is not a number.
std::optional<std::int64_t> parse_whole(const char* text);

}  // namespace zl
