/*
 * Holds an exclusive operating-system lock on a file beside the save, with one class per platform
 * behind the same interface. A successful try_hold keeps the open handle and the save's path, and
 * the destructor closes the handle, which releases the lock. One object holds at most one save.
 */
#include "platform/save_lock.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zl {

namespace {

#ifdef _WIN32

class FileSaveLock : public SaveLock {
 public:
  ~FileSaveLock() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  Result try_hold(const std::string& save_path) override {
    // Asking again for the held save succeeds without locking twice; another path gives Failed and
    // keeps the first lock.
    if (file_ != INVALID_HANDLE_VALUE) return held_ == save_path ? Result::Held : Result::Failed;
    const std::string name = save_path + ".lock";
    // FILE_FLAG_OPEN_REPARSE_POINT: a link there is opened itself, not followed.
    HANDLE f =
        CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (f == INVALID_HANDLE_VALUE) return Result::Failed;
    OVERLAPPED at{};
    // Locks one byte at offset 0, from the zeroed OVERLAPPED; this works on an empty file too.
    if (!LockFileEx(f, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      const bool taken = GetLastError() == ERROR_LOCK_VIOLATION;
      CloseHandle(f);
      return taken ? Result::Taken : Result::Failed;
    }
    file_ = f;
    held_ = save_path;
    return Result::Held;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::string held_;
};

#else

class FileSaveLock : public SaveLock {
 public:
  ~FileSaveLock() override {
    if (fd_ >= 0) ::close(fd_);
  }
  Result try_hold(const std::string& save_path) override {
    if (fd_ >= 0) return held_ == save_path ? Result::Held : Result::Failed;
    const std::string name = save_path + ".lock";
    // O_NOFOLLOW: a link there is never followed to create or open a file elsewhere.
    const int fd =
        ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return Result::Failed;
    // The lock belongs to this open of the file, so a second object in the same process gets Taken
    // too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Read before close, which may overwrite errno.
      const bool taken = errno == EWOULDBLOCK;
      ::close(fd);
      return taken ? Result::Taken : Result::Failed;
    }
    fd_ = fd;
    held_ = save_path;
    return Result::Held;
  }

 private:
  int fd_ = -1;
  std::string held_;
};

#endif

}  // namespace

std::unique_ptr<SaveLock> make_save_lock() {
  return std::make_unique<FileSaveLock>();
}

}  // namespace zl
