// Line breaking: "#" always, spaces only where a line would pass the wrap width.
#include "platform/text_layout.h"

#include <gtest/gtest.h>

namespace zl {
namespace {

TEST(TextLayoutTest, BreaksAtHashesAndWrapsAtSpaces) {
  const WidthFn ten = [](const std::string& s) { return 10.0 * static_cast<double>(s.size()); };
  struct Case {
    std::string text;
    double wrap;
    std::vector<std::string> lines;
  };
  // At 10 px a character "aaa bbb" measures 70, so it fits a wrap of 70 but not of 69: the limit
  // itself is allowed. A word of 120 px stays whole at a wrap of 50, since only spaces may break.
  // A negative width turns wrapping off, and "##" leaves an empty line.
  const Case cases[] = {
      {"GAME OVER", -1, {"GAME OVER"}},
      {"Challenge#Complete!", -1, {"Challenge", "Complete!"}},
      {"a##b", -1, {"a", "", "b"}},
      {"aaa bbb ccc", 70, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 69, {"aaa", "bbb", "ccc"}},
      {"tiny enormousword x", 50, {"tiny", "enormousword", "x"}},
      {"one two#three four", 90, {"one two", "three", "four"}},
      {"no wrap without a width, however wide", -1, {"no wrap without a width, however wide"}},
  };
  for (const Case& c : cases) EXPECT_EQ(layout_lines(c.text, c.wrap, ten), c.lines) << c.text;
}

}  // namespace
}  // namespace zl
