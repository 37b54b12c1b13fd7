#pragma once
// Texts from outside (launch parameters, typed answers, server replies) may
// hold bytes that are not UTF-8; the screen, the dump and requests need it.
#include <string>

namespace zl {

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string valid_utf8(const std::string& text);

}  // namespace zl
