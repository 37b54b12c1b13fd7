/*
 * Connects a windowed Windows program's missing output streams to its parent's console, and tells
 * whether standard error is a file or pipe.
 */
#include "platform/console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#endif

namespace zl {

void attach_parent_console() {
#ifdef _WIN32
  const auto missing = [](DWORD which) {
    const HANDLE h = GetStdHandle(which);
    return h == nullptr || h == INVALID_HANDLE_VALUE;
  };
  // Each stream is judged alone, so a redirected one keeps its target while the other is reopened.
  const bool out = missing(STD_OUTPUT_HANDLE), err = missing(STD_ERROR_HANDLE);
  if (!out && !err) return;
  // Fails when the parent has no console; the streams then stay as they were.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  if (out) std::freopen("CONOUT$", "w", stdout);
  if (err) std::freopen("CONOUT$", "w", stderr);
#endif
}

bool error_output_redirected() {
#ifdef _WIN32
  const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  const DWORD type = GetFileType(h);
  return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
#else
  return false;
#endif
}

}  // namespace zl
