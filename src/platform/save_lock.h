#pragma once
// One writer per save: the lock a run holds on its save for as long as it
// runs, so that a second copy of the game (a second window, a second tab)
// never writes over what the first one saved.
#include <memory>
#include <string>

namespace zl {

class SaveLock {
 public:
  virtual ~SaveLock() = default;
  enum class Result {
    Held,    // this run holds the save (now, or already)
    Taken,   // another run holds it
    Failed,  // no lock could be made there (a folder that cannot be written)
  };
  // Tries once, without waiting. The lock is let go when the object is
  // destroyed, or the process ends.
  virtual Result try_hold(const std::string& save_path) = 0;
};

// flock on Linux, LockFileEx on Windows, on a file beside the save
// (SAVE.lock): the save itself is replaced at every write, so it cannot
// carry the lock.
std::unique_ptr<SaveLock> make_save_lock();

}  // namespace zl
