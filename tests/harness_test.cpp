// The command-line harness: the dump, the trace and their determinism.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"

namespace zl {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code = 0;
  std::string out;
};

Result zindaloo(const std::string& args) {
  const std::string cmd = std::string(ZL_BINARY) + " --headless " + args + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  r.code = pclose(p);
  return r;
}

struct HarnessTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("zl_harness_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  std::string save() const { return " --save-dir " + dir.string(); }
};

TEST_F(HarnessTest, DumpAfterTheIntroShowsTheReadyRound) {
  const Result r = zindaloo("--frames 300 --seed 1 --dump-state -" + save());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["frame"], 299);
  EXPECT_EQ(j["platform"], "Desktop");
  EXPECT_EQ(j["view"]["w"], 640);
  EXPECT_EQ(j["state"]["playz"], 1);
  EXPECT_EQ(j["state"]["red"], nlohmann::json::array({255, 69, 0}));
  const auto& c = j["objects"]["oControl"][0];
  EXPECT_EQ(c["okayy"], 1);
  EXPECT_EQ(c["timers"]["introTimer"], -1);
  EXPECT_EQ(c["timers"]["achievementTimer"], 300 + 1800 - 300);
  EXPECT_EQ(j["objects"]["oRope"].size(), 1u);
  EXPECT_EQ(j["objects"]["oPlayer"].size(), 1u);
  EXPECT_EQ(j["objects"]["oResize"].size(), 1u);
}

TEST_F(HarnessTest, PhonesEndTheIntroTwoSecondsEarlier) {
  const Result r = zindaloo("--platform ios --frames 121 --dump-state -" + save());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["platform"], "IOS");
  EXPECT_EQ(j["view"]["w"], 750);
  EXPECT_EQ(j["objects"]["oControl"][0]["okayy"], 1);
  EXPECT_EQ(j["state"]["playz"], 1);
}

TEST_F(HarnessTest, SameSeedAndInputGiveTheSameTraceByteForByte) {
  const fs::path input = dir / "in.txt";
  std::ofstream(input) << "# jump twice\n250 down 320 700\n262 up\n330 down 320 700 # again\n"
                          "335 up\n340 wheel down\n";
  std::string traces[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path trace = (dir / "t") += std::to_string(i) + ".jsonl";
    // A save folder of its own, so the first run's save does not feed the second.
    const fs::path fresh = (dir / "save") += std::to_string(i);
    fs::create_directories(fresh);
    const Result r = zindaloo("--frames 420 --seed 5 --input " + input.string() + " --trace " +
                              trace.string() + " --save-dir " + fresh.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::stringstream ss;
    ss << std::ifstream(trace).rdbuf();
    traces[i] = ss.str();
  }
  EXPECT_EQ(traces[0], traces[1]);
  std::istringstream lines(traces[0]);
  std::string line;
  int n = 0;
  bool jumped = false;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["frame"], n);
    for (const auto& s : j["sounds"]) jumped |= s == "sndJump";
    ++n;
  }
  EXPECT_EQ(n, 420);
  EXPECT_TRUE(jumped);
}

TEST_F(HarnessTest, ScreenshotIsAPngOfTheAskedFrame) {
  const fs::path png = dir / "shot.png";
  const Result r = zindaloo("--frames 270 --screenshot 265:" + png.string() + save());
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream f(png, std::ios::binary);
  char magic[4] = {};
  f.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(OptionsTest, ParsesTheHarnessAndRejectsNonsense) {
  std::string err;
  Options o =
      parse_options({"--platform", "android", "--display", "1080x1920", "--frames", "9", "--seed",
                     "3", "--screenshot", "5:a.png", "--set", "SITE_URL=x=y", "gjapi_username=ann"},
                    err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(o.platform, PlatformKind::Android);
  EXPECT_EQ(o.display, (std::pair{1080, 1920}));
  EXPECT_EQ(o.frames, 9);
  EXPECT_EQ(o.screenshots.at(0), (std::pair<long, std::string>{5, "a.png"}));
  EXPECT_EQ(o.sets.at(0), (std::pair<std::string, std::string>{"SITE_URL", "x=y"}));
  EXPECT_EQ(o.launch.at(0), (std::pair<std::string, std::string>{"gjapi_username", "ann"}));
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--display", "12"}, {"--frames"}, {"--platform", "amiga"}, {"--bogus"}, {"stray"}}) {
    err.clear();
    parse_options(bad, err);
    EXPECT_NE(err, "") << bad[0];
  }
}

}  // namespace
}  // namespace zl
