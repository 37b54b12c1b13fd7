#pragma once
// Whole files read and written without surprises: reading takes only regular
// files, writing replaces a file only once its new text is safely on disk.
#include <string>

namespace zl {

// Reads a regular file (through symlinks) as bytes. False for anything else:
// missing, a folder, a device, a file that cannot be opened or read.
bool read_regular_file(const std::string& path, std::string& out);

// Writes text beside path, flushes it to disk and renames it over path; on
// any failure the old file stays as it was and the temporary one is removed.
bool write_file_atomically(const std::string& path, const std::string& text);

// The path a write should replace: a symlink's final target, else path itself.
std::string resolve_link(const std::string& path);

}  // namespace zl
