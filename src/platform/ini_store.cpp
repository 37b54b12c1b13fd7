/*
 * Reads whole numbers out of the bytes of an INI file and writes such values back as text.
 * parse_ini_keys() decodes to UTF-8, cuts damaged lines, lets SimpleIni split the text and passes
 * each value to parse_whole(). Decoding has to come before the cutting: ASCII text in UTF-16 has a
 * zero byte in every character, and each line would be cut at its first one.
 */
#include "platform/ini_store.h"

#include <SimpleIni.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace zl {

namespace {

// Expects a code point up to U+10FFFF that is not a surrogate. U+00E9, for example, falls in the
// two-byte range and becomes C3 A9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 code units to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string utf16_to_utf8(std::string_view bytes, bool little) {
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(little ? a | b << 8 : a << 8 | b);
  };
  std::string out;
  out.reserve(bytes.size() / 2);
  // Rounded down to whole units, so an odd last byte is dropped: 7 bytes give n = 6.
  const std::size_t n = bytes.size() / 2 * 2;
  for (std::size_t i = 0; i < n; i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low half is then
        // skipped so that it is not read again.
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    append_utf8(out, c >= 0xD800 && c < 0xE000 ? U'\uFFFD' : c);
  }
  return out;
}

}  // namespace

std::string ini_text_utf8(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  if (starts("\xFF\xFE")) return utf16_to_utf8(bytes.substr(2), true);
  if (starts("\xFE\xFF")) return utf16_to_utf8(bytes.substr(2), false);
  // Without a mark: INI text is mostly ASCII, so in UTF-16 most code units
  // have one zero byte, always on the same side. UTF-8 text has no zero bytes.
  std::size_t low_zero = 0, high_zero = 0;
  const std::size_t pairs = bytes.size() / 2;
  // "A=1" in little-endian UTF-16 is 41 00 3D 00 31 00, so low_zero reaches 3 out of 3 pairs. More
  // than half is asked for, so a few stray NULs do not turn UTF-8 text into UTF-16.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const bool a = bytes[i] == '\0', b = bytes[i + 1] == '\0';
    if (!a && b) ++low_zero;
    if (a && !b) ++high_zero;
  }
  if (pairs > 0 && low_zero * 2 > pairs) return utf16_to_utf8(bytes, true);
  if (pairs > 0 && high_zero * 2 > pairs) return utf16_to_utf8(bytes, false);
  return std::string(bytes);
}

std::string clean_ini_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  bool cut = false;
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    // The newline is kept even after a cut, so the next line stays a line of its own.
    if (c == '\n') {
      out += '\n';
      cut = false;
    } else if (!cut) {
      if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f)
        cut = true;
      else
        out += ch;
    }
  }
  return out;
}

std::optional<IniKeys> parse_ini_keys(std::string_view bytes, const char* section) {
  CSimpleIniA ini;
  ini.SetUnicode(true);
  if (ini.LoadData(clean_ini_bytes(ini_text_utf8(bytes))) < 0) return std::nullopt;
  IniKeys out;
  CSimpleIniA::TNamesDepend keys;
  ini.GetAllKeys(section, keys);
  keys.sort(CSimpleIniA::Entry::LoadOrder());
  // Set before the values are filtered, so a section whose values are all unreadable still differs
  // from an empty one.
  out.any_key = !keys.empty();
  for (const auto& k : keys)
    if (const auto v = parse_whole(ini.GetValue(section, k.pItem, nullptr)))
      out.values.emplace_back(k.pItem, *v);
  return out;
}

std::string write_ini_keys(const std::string& base, const char* section, const SaveValues& values) {
  CSimpleIniA ini;
  ini.SetUnicode(true);
  // A base that does not parse is dropped whole, and the result then holds only the new values.
  if (ini.LoadData(base) < 0) ini.Reset();
  for (const auto& [key, value] : values)
    ini.SetValue(section, key.c_str(), std::to_string(value).c_str());
  std::string text;
  if (ini.Save(text) < 0) return "";
  return text;
}

std::optional<std::int64_t> parse_whole(const char* text) {
  if (!text) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  // Only blanks may follow the number.
  const auto rest_blank = [](const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
    return *p == '\0';
  };
  // Tried first because a double holds every whole number exactly only up to 2^53. "500.7" stops
  // at the dot and falls through to strtod, which leads to 501; a number past 64 bits sets errno,
  // falls through too and ends at the nearest limit.
  const long long whole = std::strtoll(text, &end, 10);
  if (end != text && errno == 0 && rest_blank(end)) return whole;
  // Decimal forms only: strtod would also take hexadecimal ("0x10").
  if (std::strpbrk(text, "xX")) return std::nullopt;
  const double d = std::strtod(text, &end);
  if (end == text || std::isnan(d) || !rest_blank(end)) return std::nullopt;
  // 2^63 is the first double past the largest value; casting it would overflow.
  constexpr double kLimit = 9223372036854775808.0;
  const double r = std::round(d);
  if (r >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (r <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

}  // namespace zl
