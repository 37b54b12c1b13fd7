#pragma once
// The save's files on disk (SimpleIni text, file_io's safe writes), with the
// writes made in order on a worker thread.
#include <memory>

#include "platform/save_lock.h"
#include "platform/services.h"

namespace zl {

// Files larger than this are no save the game wrote: read for their keys,
// they are set aside and written again small.
inline constexpr std::size_t kSaveSizeLimit = 1 << 20;

// Destroying the store waits for the last queued write.
std::unique_ptr<SaveStore> make_file_save_store(std::unique_ptr<SaveLock> lock = make_save_lock());

}  // namespace zl
