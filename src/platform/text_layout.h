#pragma once
// Splits a text into lines at "#" and, given a wrap width, at spaces.
#include <functional>
#include <string>
#include <vector>

namespace zl {

using WidthFn = std::function<double(const std::string&)>;

std::vector<std::string> layout_lines(const std::string& text, double wrap_width,
                                      const WidthFn& width);

}  // namespace zl
