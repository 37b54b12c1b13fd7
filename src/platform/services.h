#pragma once
// Small outward services: browser, dialogs, screenshots, the INI store.
#include <string>
#include <vector>

namespace zl {

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(const std::string& url) = 0;  // does not wait
};

// Answers arrive later as AsyncEvents carrying the handle.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual int text_input(const std::string& prompt, const std::string& def) = 0;
  virtual void message(const std::string& text) = 0;  // does not wait
  virtual void rating(const std::string& text, const std::string& accept,
                      const std::string& decline, const std::string& url) = 0;
};

class Screenshots {
 public:
  virtual ~Screenshots() = default;
  // Writes the last composed frame as PNG; true when the file was written.
  virtual bool save_png(const std::string& path) = 0;
};

// Whole-file INI access: open, read or write whole numbers, close.
class IniStore {
 public:
  virtual ~IniStore() = default;
  virtual bool exists(const std::string& path) = 0;
  virtual void open(const std::string& path) = 0;
  virtual long read(const std::string& section, const std::string& key, long def) = 0;
  virtual void write(const std::string& section, const std::string& key, long value) = 0;
  virtual void close() = 0;
};

}  // namespace zl
