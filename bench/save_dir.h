#pragma once
// A fresh save folder for one benchmark run, removed at the end, so that every
// run starts from the same save.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zl::bench {

struct SaveDir {
  // save: the text of the save file to start from ("" for none).
  explicit SaveDir(const std::string& save = "") {
    std::string dir = (std::filesystem::temp_directory_path() / "zl_bench_XXXXXX").string();
    if (mkdtemp(dir.data())) path = dir;
    if (!path.empty() && !save.empty()) std::ofstream(path + "/zindaloo.ini") << save;
  }
  ~SaveDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  SaveDir(const SaveDir&) = delete;
  SaveDir& operator=(const SaveDir&) = delete;
  std::string path;
};

}  // namespace zl::bench
