#pragma once
// Small outward services: browser, dialogs, screenshots, the save's files.
#include <cstdint>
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

// The save's keys and whole-number values, in the order they are written.
using SaveValues = std::vector<std::pair<std::string, std::int64_t>>;

// What reading a save file found.
struct SaveRead {
  enum class Kind {
    Missing,     // nothing there: a new save may be made
    Read,        // read and parsed; values holds its keys
    NoKeys,      // read, but nothing in it is a save (garbage, another format)
    Unreadable,  // there but not read (an I/O error, a lock, a link to nothing
                 // or to what is not a file): never to be written over
  };
  Kind kind = Kind::Missing;
  SaveValues values;
  bool oversize = false;  // read, but far larger than any save the game writes
};

// The save's files. Reads happen at once; writes are queued and made in
// order on a worker, so that a slow disk never holds up a frame.
class SaveStore {
 public:
  virtual ~SaveStore() = default;
  // Makes this run the save's one writer (held until exit) and clears the
  // temporary files earlier runs left; false when another game holds it.
  virtual bool claim(const std::string& path) = 0;
  virtual SaveRead read(const std::string& path) = 0;
  // Renames path (a link itself, never what it points to) beside itself, to
  // path.TAG-TIME; false when it could not.
  virtual bool move_aside(const std::string& path, const std::string& tag) = 0;
  // The files moved aside from path with that tag, oldest first.
  virtual std::vector<std::string> moved_aside(const std::string& path, const std::string& tag) = 0;
  // Queues a whole new file at path: the keys replace those in section
  // "Save", whatever else the file held when last read is kept. Once a write
  // to path has succeeded, each of `done` is removed (a file folded into it).
  virtual void write(const std::string& path, SaveValues values,
                     std::vector<std::string> done = {}) = 0;
  // Returns once every queued write has been made.
  virtual void wait() = 0;
  // The last write made failed (a full disk, an I/O error).
  virtual bool write_failed() = 0;
};

}  // namespace zl
