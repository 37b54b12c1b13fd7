#pragma once
// Small outward services: browser, dialogs, screenshots, the INI store.
#include <string>
#include <utility>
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
  // The same, for a secret: the field does not show what is typed.
  virtual int masked_input(const std::string& prompt, const std::string& def) {
    return text_input(prompt, def);
  }
  virtual void message(const std::string& text) = 0;  // does not wait
  virtual void rating(const std::string& text, const std::string& accept,
                      const std::string& decline, const std::string& url) = 0;
};

// What the game asked of the dialogs, for the harness: never what was typed.
struct DialogRecord {
  enum class Kind { Text, Message, Rating } kind = Kind::Message;
  int handle = -1;    // text inputs
  std::string text;   // the prompt, or the message shown
  bool open = false;  // a text input not yet answered
};

class DialogLog {
 public:
  void add(DialogRecord r) { entries_.push_back(std::move(r)); }
  void answered(int handle) {
    for (auto& e : entries_)
      if (e.kind == DialogRecord::Kind::Text && e.handle == handle) e.open = false;
  }
  const std::vector<DialogRecord>& entries() const { return entries_; }

 private:
  std::vector<DialogRecord> entries_;
};

// Passes everything on to the real dialogs and keeps a log of it.
class LoggedDialogs : public Dialogs {
 public:
  explicit LoggedDialogs(Dialogs& inner) : inner_(inner) {}
  int text_input(const std::string& prompt, const std::string& def) override {
    const int h = inner_.text_input(prompt, def);
    log.add({DialogRecord::Kind::Text, h, prompt, true});
    return h;
  }
  int masked_input(const std::string& prompt, const std::string& def) override {
    const int h = inner_.masked_input(prompt, def);
    log.add({DialogRecord::Kind::Text, h, prompt, true});
    return h;
  }
  void message(const std::string& text) override {
    inner_.message(text);
    log.add({DialogRecord::Kind::Message, -1, text, false});
  }
  void rating(const std::string& text, const std::string& accept, const std::string& decline,
              const std::string& url) override {
    inner_.rating(text, accept, decline, url);
    log.add({DialogRecord::Kind::Rating, -1, text, false});
  }
  DialogLog log;

 private:
  Dialogs& inner_;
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
