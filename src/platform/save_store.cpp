#include "platform/save_store.h"

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/file_io.h"
#include "platform/ini_store.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

// The browser build has no threads: its writes go to memory, then to the
// browser's storage in the background, so they are made at once.
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#define ZL_SAVE_WORKER 1
#endif

namespace zl {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Save";

bool blank(const std::string& bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string::npos;
}

class FileSaveStore : public SaveStore {
 public:
  explicit FileSaveStore(std::unique_ptr<SaveLock> lock) : lock_(std::move(lock)) {
#ifdef ZL_SAVE_WORKER
    worker_ = std::thread([this] { run(); });
#endif
  }
  ~FileSaveStore() override {
#ifdef ZL_SAVE_WORKER
    {
      std::lock_guard<std::mutex> hold(m_);
      stop_ = true;
    }
    cv_.notify_all();
    worker_.join();
#endif
  }

  bool claim(const std::string& path) override {
    // A lock that cannot be made (a folder that cannot be written) stops
    // nothing: the writes themselves then show whether the game can save.
    const SaveLock::Result r = lock_->try_hold(path);
    if (r == SaveLock::Result::Taken) return false;
    if (r == SaveLock::Result::Held) remove_stale_temporaries(path);
    return true;
  }

  SaveRead read(const std::string& path) override {
    wait();  // a read sees every write queued before it
    SaveRead out;
    std::string bytes;
    switch (read_file_bytes(path, bytes)) {
      case ReadResult::Missing:
        return out;
      case ReadResult::Failed:
        out.kind = SaveRead::Kind::Unreadable;
        return out;
      case ReadResult::Ok:
        break;
    }
    out.oversize = bytes.size() > kSaveSizeLimit;
    const auto keys = parse_ini_keys(bytes, kSection);
    if (keys && keys->any_key) {
      out.kind = SaveRead::Kind::Read;
      out.values = keys->values;
      // What else the file holds is written back with the keys, unless it is
      // what made the file far too large.
      carried_[path] = out.oversize ? "" : clean_ini_bytes(ini_text_utf8(bytes));
    } else if (!blank(bytes)) {
      out.kind = SaveRead::Kind::NoKeys;
    }
    return out;
  }

  bool move_aside(const std::string& path, const std::string& tag) override {
    wait();
    const std::string to = free_name(path + "." + tag + "-" + stamp());
    std::error_code ec;
    // rename moves the name itself: a link is moved, what it points to is not.
    fs::rename(path, to, ec);
    if (!ec) carried_.erase(path);
    return !ec;
  }

  std::vector<std::string> moved_aside(const std::string& path, const std::string& tag) override {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + "." + tag + "-";
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind(prefix, 0) == 0) out.push_back(it->path().string());
    // The stamps sort by time.
    std::sort(out.begin(), out.end());
    return out;
  }

  void write(const std::string& path, SaveValues values, std::vector<std::string> done) override {
    Job job{path, std::move(values), carried_[path], std::move(done)};
#ifdef ZL_SAVE_WORKER
    {
      std::lock_guard<std::mutex> hold(m_);
      jobs_.push_back(std::move(job));
    }
    cv_.notify_all();
#else
    make(job);
#endif
  }

  void wait() override {
#ifdef ZL_SAVE_WORKER
    std::unique_lock<std::mutex> hold(m_);
    idle_cv_.wait(hold, [this] { return jobs_.empty() && !busy_; });
#endif
  }

  bool write_failed() override {
    std::lock_guard<std::mutex> hold(m_);
    return failed_;
  }

 private:
  struct Job {
    std::string path;
    SaveValues values;
    std::string base;  // the file's text when last read
    std::vector<std::string> done;
  };

  // Called on the worker, one job at a time, in the order they were queued.
  void make(Job& job) {
    const std::string text = write_ini_keys(job.base, kSection, job.values);
    const bool ok = !text.empty() && write_file_atomically(job.path, text);
    std::vector<std::string>& owed = owed_[job.path];
    owed.insert(owed.end(), job.done.begin(), job.done.end());
    if (ok) {
      // Only now is what those files held safe in the new one.
      for (const std::string& f : owed) {
        std::error_code ec;
        fs::remove(f, ec);
      }
      owed.clear();
    }
#ifdef __EMSCRIPTEN__
    if (ok) web::persist_files();  // the browser keeps the file only once synced
#endif
    std::lock_guard<std::mutex> hold(m_);
    failed_ = !ok;
  }

#ifdef ZL_SAVE_WORKER
  void run() {
    std::unique_lock<std::mutex> hold(m_);
    for (;;) {
      cv_.wait(hold, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and every write made
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      hold.unlock();
      make(job);
      hold.lock();
      busy_ = false;
      if (jobs_.empty()) idle_cv_.notify_all();
    }
  }
#endif

  // NAME.TAG-20260101T120000Z, with -N added should that name be taken.
  static std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    gmtime_s(&tm, &now);
#else
    gmtime_r(&now, &tm);
#endif
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
  }
  static std::string free_name(const std::string& base) {
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::symlink_status(name, ec).type() != fs::file_type::not_found && n < 1000;
         ++n)
      name = base + "-" + std::to_string(n);
    return name;
  }

  std::unique_ptr<SaveLock> lock_;
  std::map<std::string, std::string> carried_;            // the game's thread only
  std::map<std::string, std::vector<std::string>> owed_;  // the worker only
  std::mutex m_;
  std::condition_variable cv_, idle_cv_;
  bool failed_ = false;
#ifdef ZL_SAVE_WORKER
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread worker_;
#endif
};

}  // namespace

std::unique_ptr<SaveStore> make_file_save_store(std::unique_ptr<SaveLock> lock) {
  return std::make_unique<FileSaveStore>(std::move(lock));
}

}  // namespace zl
