#pragma once

namespace zl {

// A windowed Windows program starts without standard output. Started from a
// console, it writes there instead, unless its output was redirected (a file or
// a pipe stays as given). Nothing to do elsewhere.
void attach_parent_console();

// Windows: standard error goes to a file or a pipe, where a script reads it.
// False elsewhere.
bool error_output_redirected();

}  // namespace zl
