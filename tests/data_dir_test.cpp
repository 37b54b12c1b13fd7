// Finding the game's data from the executable's folder.
#include "platform/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace zl {
namespace {

namespace fs = std::filesystem;

struct DataDirTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("zl_data_dir_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(root); }
  void TearDown() override { fs::remove_all(root); }
  // A folder holding the data, as the game checks for it.
  fs::path data(const fs::path& p) {
    fs::create_directories(p / "assets");
    std::ofstream(p / "assets" / "sprites.json") << "{}";
    return p;
  }
  fs::path folder(const fs::path& p) {
    fs::create_directories(p);
    return p;
  }
  // The install's data folder for an executable in bin.
  static fs::path installed(const fs::path& bin) {
    return (bin / kInstalledDataDir).lexically_normal();
  }
  void mark(const fs::path& exe, const fs::path& tree) {
    std::ofstream(exe / kDataDirFile) << tree.string() << "\n";
  }
};

TEST_F(DataDirTest, EachLayoutIsFoundFromTheExecutablesFolder) {
  const fs::path bin = folder(root / "usr/bin");
  const fs::path share = data(installed(bin));
  EXPECT_EQ(data_dir(bin.string()), share.string());
  // SDL names a folder with a trailing separator.
  EXPECT_EQ(data_dir(bin.string() + "/"), share.string());

  const fs::path unpacked = data(root / "portable");
  EXPECT_EQ(data_dir(unpacked.string() + "/"), unpacked.string());

  const fs::path build = folder(root / "src/build");
  const fs::path tree = data(root / "src");
  mark(build, tree);
  EXPECT_EQ(data_dir(build.string()), tree.string());
}

TEST_F(DataDirTest, AnInstallIgnoresAStrayBuildMarker) {
  const fs::path bin = folder(root / "prefix/bin");
  const fs::path share = data(installed(bin));
  mark(bin, data(root / "elsewhere"));
  EXPECT_EQ(data_dir(bin.string()), share.string());
}

TEST_F(DataDirTest, NoDataMeansNoFolder) {
  const fs::path bare = folder(root / "bare");
  EXPECT_EQ(data_dir(bare.string()), "");
  // A marker naming a tree without data, as after the source tree moved away.
  mark(bare, folder(root / "moved"));
  EXPECT_EQ(data_dir(bare.string()), "");
  EXPECT_EQ(data_dir(""), "");
}

TEST_F(DataDirTest, TheOverrideWins) {
  const fs::path bin = folder(root / "prefix/bin");
  data(installed(bin));
  EXPECT_EQ(data_dir(bin.string(), "/my/data"), "/my/data");
}

}  // namespace
}  // namespace zl
