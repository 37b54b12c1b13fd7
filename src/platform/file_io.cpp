/*
 * Reads files in 16 KiB blocks and saves them through a temporary sibling that is renamed over the
 * target, with separate Windows and POSIX code for the system calls. Reading and saving both look
 * at the path itself first, without following a link, which tells a missing path from a link or a
 * file. The target worked out for a save also decides where its temporary goes, so the rename
 * stays inside one folder. The cleanup of leftovers relies on the same name pattern as the save,
 * so the two must change together.
 */
#include "platform/file_io.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

namespace zl {

namespace fs = std::filesystem;

namespace {

std::atomic<int> g_failing_reads{0};

// Takes one fault from the counter if any is left: after fail_next_reads(2), two calls return true
// and the third returns false.
bool injected_read_fault() {
  int n = g_failing_reads.load();
  // A failed exchange reloads n, so two threads cannot both spend the last fault.
  while (n > 0)
    if (g_failing_reads.compare_exchange_weak(n, n - 1)) return true;
  return false;
}

// 16 hex digits, different in every call and every process.
std::string unique_suffix() {
  static std::atomic<unsigned long long> counter{0};
  static const unsigned long long seed = [] {
    std::random_device rd;
    return (static_cast<unsigned long long>(rd()) << 32) ^ rd();
  }();
  std::mt19937_64 mix(seed + counter.fetch_add(1));
  // Room for 16 digits, padded with zeros by the format, and the terminator.
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(mix()));
  return buf;
}

// The file a write replaces: the path itself, or a symlink's target. Empty
// when that is something a save must never replace.
std::string write_target(const std::string& path) {
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  // A missing path may set ec too, which is no failure here: a first save has nothing to replace
  // yet.
  if (ec && own.type() != fs::file_type::not_found) return "";
  if (own.type() == fs::file_type::not_found) return path;
  if (own.type() == fs::file_type::regular) return path;
  if (own.type() != fs::file_type::symlink) return "";
  // Follows the link to its end. The target is what gets replaced, because a rename over the link
  // would turn it into a plain file.
  const fs::file_status target = fs::status(path, ec);
  if (ec || target.type() != fs::file_type::regular) return "";
  return resolve_link(path);
}

}  // namespace

void fail_next_reads(int n) {
  g_failing_reads = n;
}

ReadResult read_file_bytes(const std::string& path, std::string& out) {
  out.clear();
  std::error_code ec;
  const fs::file_status own = fs::symlink_status(path, ec);
  // Tested before ec, as a missing path may come with an error code. A link to nothing counts as a
  // link here and ends as Failed below.
  if (own.type() == fs::file_type::not_found) return ReadResult::Missing;
  if (ec || !fs::is_regular_file(fs::status(path, ec)) || ec) return ReadResult::Failed;
  // Placed after the checks, so a missing path or a folder does not use up an injected fault.
  if (injected_read_fault()) return ReadResult::Failed;
#ifdef _WIN32
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return ReadResult::Failed;
  char buf[16384];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  const bool ok = !std::ferror(f);
  std::fclose(f);
#else
  // Not blocking on a FIFO that replaced the file since the check.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ReadResult::Failed;
  struct stat st {};
  // Asks the open descriptor, since the path may name something else by now.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buf[16384];
  // Reads until the end of the file; a read interrupted by a signal (EINTR) is simply made again.
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      ok = false;
    }
  }
  ::close(fd);
#endif
  // A read that broke off part way must not leave half a file with the caller.
  if (!ok) out.clear();
  return ok ? ReadResult::Ok : ReadResult::Failed;
}

bool read_regular_file(const std::string& path, std::string& out) {
  return read_file_bytes(path, out) == ReadResult::Ok;
}

#ifdef _WIN32

// _O_EXCL fails on anything already there, a link included. Windows has no
// folder sync: MOVEFILE_WRITE_THROUGH returns once the rename is on disk.
bool write_file_atomically(const std::string& path, const std::string& text) {
  const std::string target = write_target(path);
  if (target.empty()) return false;
  std::string tmp;
  int fd = -1;
  // Only a name already taken earns another try; any other error ends the save at once.
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    tmp = target + ".tmp-" + unique_suffix();
    fd = ::_open(tmp.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < text.size();) {
    // At most 1 MiB a call, as _write takes an unsigned count and returns an int.
    const std::size_t chunk = std::min<std::size_t>(text.size() - done, 1 << 20);
    const int n = ::_write(fd, text.data() + done, static_cast<unsigned>(chunk));
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  ok = ok && ::_commit(fd) == 0;
  // Closing stands first in the expression, so it happens after a failed write too. Windows would
  // not rename the file while it is open here.
  ok = ::_close(fd) == 0 && ok;
  ok = ok && MoveFileExA(tmp.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

#else

namespace {

// A write may take fewer bytes than asked: if 4 of 10 are taken, the next one sends 6 from offset
// 4.
bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Makes the rename itself survive a power cut.
void sync_folder(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent part; its folder is the current one.
  const fs::path dir = parent.empty() ? fs::path(".") : parent;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place at this point, so a failure does not make the save fail.
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// O_EXCL | O_NOFOLLOW: a FIFO, a link or a folder already at the temporary
// name is never opened, followed or written; a fresh name is tried instead.
bool write_file_atomically(const std::string& path, const std::string& text) {
  const std::string target = write_target(path);
  if (target.empty()) return false;
  std::string tmp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    tmp = target + ".tmp-" + unique_suffix();
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // The text must be on disk before the rename, or a power cut could leave the name on an
  // incomplete file.
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  sync_folder(target);
  return true;
}

#endif

void remove_stale_temporaries(const std::string& path) {
  const auto clear_beside = [](const fs::path& file) {
    const std::string name = file.filename().string() + ".tmp";
    const fs::path dir = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    // Errors go into ec instead of being thrown, and end the scan.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string n = it->path().filename().string();
      // For save.txt this matches save.txt.tmp and save.txt.tmp-12ab, but not save.txt.tmpx or
      // save.txt itself.
      if (n != name && n.rfind(name + "-", 0) != 0) continue;
      std::error_code sec;
      if (fs::symlink_status(it->path(), sec).type() == fs::file_type::directory) continue;
      fs::remove(it->path(), sec);  // a link itself, never what it points to
    }
  };
  clear_beside(path);
  const std::string target = resolve_link(path);
  // Saves through a link put their temporaries beside its target, which may be another folder.
  if (target != path) clear_beside(target);
}

// Resolves a whole chain of links. When that fails, path comes back as it was given.
std::string resolve_link(const std::string& path) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) return path;
  const fs::path target = fs::weakly_canonical(path, ec);
  return ec || target.empty() ? path : target.string();
}

}  // namespace zl
