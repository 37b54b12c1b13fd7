/*
 * Marks the Linux process not dumpable; a failure is only printed and the program goes on.
 */
#include "platform/core_dumps.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>

#include <cstdio>
#endif

namespace zl {

void forbid_core_dumps() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) std::perror("zindaloo: prctl");
#endif
}

}  // namespace zl
