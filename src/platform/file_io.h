#pragma once
// Whole files read and written without surprises: reading takes only regular
// files, writing replaces a file only once its new text is safely on disk.
#include <string>
#include <vector>

namespace zl {

enum class ReadResult {
  Ok,
  Missing,  // nothing at the path, not even a link
  Failed,   // there, but not a regular file (through links), or not read
};

// Reads a regular file (through symlinks) as bytes.
ReadResult read_file_bytes(const std::string& path, std::string& out);
// The same, true only for Ok.
bool read_regular_file(const std::string& path, std::string& out);

// Writes text to a new, uniquely named temporary file beside the file path
// names (its final target when path is a symlink), flushes it to disk and
// renames it over that file. Refuses a path that is neither missing nor a
// regular file (a folder, a device, a link to nothing). On any failure the
// old file stays as it was and the temporary file is removed.
bool write_file_atomically(const std::string& path, const std::string& text);

// Removes what earlier runs may have left as temporary files of path: any
// PATH.tmp or PATH.tmp-* beside it (or beside its target) that is not a folder.
void remove_stale_temporaries(const std::string& path);

// The path a write should replace: a symlink's final target, else path itself.
std::string resolve_link(const std::string& path);

// A seam for tests: the next n reads by read_file_bytes fail as an I/O error would.
void fail_next_reads(int n);

}  // namespace zl
