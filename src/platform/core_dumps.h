#pragma once

namespace zl {

// The process holds the private key and a user's token: no core file may keep
// them. On Linux the process is made not dumpable; nothing to do elsewhere.
void forbid_core_dumps();

}  // namespace zl
