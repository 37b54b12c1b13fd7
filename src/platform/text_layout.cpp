#include "platform/text_layout.h"

namespace zl {

namespace {

// Greedy word wrap of one "#"-free paragraph. Words are split at single
// spaces so that runs of spaces survive inside a line; the space at a break
// is dropped. A word wider than the limit keeps a line of its own.
void wrap_paragraph(const std::string& para, double wrap_width, const WidthFn& width,
                    std::vector<std::string>& out) {
  std::string line;
  bool line_empty = true;  // no word placed yet (line may still be "")
  std::size_t start = 0;
  while (true) {
    const std::size_t sp = para.find(' ', start);
    const std::string word =
        para.substr(start, sp == std::string::npos ? std::string::npos : sp - start);
    if (line_empty) {
      line = word;
      line_empty = false;
    } else {
      std::string candidate = line + ' ' + word;
      if (width(candidate) > wrap_width && !line.empty()) {
        out.push_back(line);
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    if (sp == std::string::npos) break;
    start = sp + 1;
  }
  out.push_back(line);
}

}  // namespace

std::vector<std::string> layout_lines(const std::string& text, double wrap_width,
                                      const WidthFn& width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t hash = text.find('#', start);
    const std::string para =
        text.substr(start, hash == std::string::npos ? std::string::npos : hash - start);
    if (wrap_width > 0 && width)
      wrap_paragraph(para, wrap_width, width, lines);
    else
      lines.push_back(para);
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  return lines;
}

}  // namespace zl
