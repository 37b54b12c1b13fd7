// The command-line harness: the dump, the trace and their determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/options.h"
#include "test_game.h"

namespace zl {
namespace {

namespace fs = std::filesystem;

using Result = test::RunResult;

// Every run of the program in this suite goes through here, apart from those that need a window, a
// shell limit or a working folder of their own. The arguments are one string, so the parts joined
// to it must bring their own spaces.
Result zindaloo(const std::string& args) {
  return test::run_headless(ZL_BINARY, args);
}

// The process id in the folder name keeps test processes that run side by side apart. Within one
// process the tests share the path, so TearDown has to empty it for the next test.
struct HarnessTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("zl_harness_" + std::to_string(::getpid()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // Starts with a space so that it can be added straight after any other argument.
  std::string save() const { return " --save-dir " + dir.string(); }
};

TEST_F(HarnessTest, DumpAfterTheIntroShowsTheReadyRound) {
  const Result r = zindaloo("--frames 300 --seed 1 --dump-state -" + save());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = nlohmann::json::parse(r.out);
  // Frames count from zero, so the last of 300 is 299.
  EXPECT_EQ(j["frame"], 299);
  EXPECT_EQ(j["platform"], "Desktop");
  EXPECT_EQ(j["view"]["w"], 640);
  EXPECT_EQ(j["state"]["playz"], 1);
  EXPECT_EQ(j["state"]["red"], nlohmann::json::array({255, 69, 0}));
  const auto& c = j["objects"]["oControl"][0];
  EXPECT_EQ(c["okayy"], 1);
  EXPECT_EQ(c["timers"]["introTimer"], -1);
  // Comes to 1800. The 300 taken off matches --frames 300, so a change to the run length has to
  // change this term too.
  EXPECT_EQ(c["timers"]["achievementTimer"], 300 + 1800 - 300);
  EXPECT_EQ(j["objects"]["oRope"].size(), 1u);
  EXPECT_EQ(j["objects"]["oPlayer"].size(), 1u);
  EXPECT_EQ(j["objects"]["oResize"].size(), 1u);
}

// A window whose world stands still (a paused round) sleeps and runs the
// steps it owes later: the steps, and so the state, are the same as without
// a window.
TEST_F(HarnessTest, AWindowThatSleepsThroughAPauseStepsAsAHeadlessRun) {
  const fs::path script = dir / "pause.txt";
  // Two jumps start a Classic round; it is paused for 100 frames, then goes on.
  std::ofstream(script)
      << "300 down 320 700\n306 up\n354 down 320 700\n360 up\n380 key ESCAPE\n480 key ESCAPE\n";
  // Both runs share the seed, display and script, which leaves the window as the only intended
  // difference. The pause lifts at frame 480, so about 20 frames are left to show a step lost or
  // added.
  const std::string args = " --frames 500 --seed 7 --display 640x960 --input " + script.string();
  const Result headless = zindaloo(args + " --dump-state -" + save());
  ASSERT_EQ(headless.code, 0) << headless.out;
  // The windowed run gets a save folder of its own, or it would start from what the headless run
  // saved.
  fs::create_directories(dir / "w");
  // Built by hand because zindaloo() runs headless. SDL's offscreen, software and dummy drivers
  // need no screen or sound device, and the state goes to a file because std::system returns only
  // a status.
  const std::string windowed_cmd =
      "SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy " +
      std::string(ZL_BINARY) + args + " --dump-state " + (dir / "w.json").string() +
      " --save-dir " + (dir / "w").string() + " 2>&1";
  ASSERT_EQ(std::system(windowed_cmd.c_str()), 0);
  std::ifstream in(dir / "w.json");
  const auto windowed = nlohmann::json::parse(in);
  const auto expected = nlohmann::json::parse(headless.out);
  // Shows that the script really started a round and ended its pause. Otherwise two runs stuck in
  // the same place would agree as well.
  EXPECT_EQ(expected["state"]["start"], 1);
  EXPECT_EQ(expected["state"]["pause"], 0) << "paused, then going on";
  for (const char* part : {"frame", "state", "objects"})
    EXPECT_EQ(windowed[part], expected[part]) << part;
}

TEST_F(HarnessTest, PhonesEndTheIntroTwoSecondsEarlier) {
  // The dump is of frame 120, so the intro has to be over by then; the desktop test looks only at
  // frame 299.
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
    // += adds to the last name, giving t0.jsonl and t1.jsonl, where / would make a folder level.
    const fs::path trace = (dir / "t") += std::to_string(i) + ".jsonl";
    // A save folder of its own, so the first run's save does not feed the second.
    const fs::path fresh = (dir / "save") += std::to_string(i);
    fs::create_directories(fresh);
    // The round's score goes out: in lockstep its reply comes at a fixed frame.
    const Result r = zindaloo("--net-lockstep --frames 420 --seed 5 --input " + input.string() +
                              " --trace " + trace.string() + " --save-dir " + fresh.string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::stringstream ss;
    ss << std::ifstream(trace).rdbuf();
    traces[i] = ss.str();
  }
  // Two empty traces would be equal too; the line count and the jump sound checked below rule that
  // out.
  EXPECT_EQ(traces[0], traces[1]);
  std::istringstream lines(traces[0]);
  std::string line;
  int n = 0;
  bool jumped = false;
  while (std::getline(lines, line)) {
    const auto j = nlohmann::json::parse(line);
    // Line n must hold frame n, from zero and with no gap or repeat.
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
  // A PNG file starts with one non-text byte and then the letters PNG, so the comparison skips the
  // first byte. The zeros make a missing or short file fail.
  char magic[4] = {};
  f.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// What cannot be written or read ends the run with 1 and one line naming it.
TEST_F(HarnessTest, FailuresToWriteOrReadExitNonZeroWithOneLine) {
  std::ofstream(dir / "big.txt") << "9223372036854775807 key A\n";
  // Each case pairs arguments with a piece of the message they must give. On Linux /dev/full opens
  // normally and fails only when written, which tests a different path from a folder that does not
  // exist.
  const struct {
    std::string args, says;
  } cases[] = {
      {"--dump-state " + (dir / "no/such/d.json").string(), "cannot write"},
      {"--trace " + (dir / "no/such/t.jsonl").string(), "cannot write"},
      {"--dump-state /dev/full", "cannot write /dev/full"},
      {"--trace /dev/full", "cannot write /dev/full"},
      {"--input " + dir.string(), "cannot read"},
      {"--input " + (dir / "big.txt").string(), "frame number out of range"},
      {"--screenshot 2:" + (dir / "no/such/s.png").string(), "cannot make screenshot"},
      // a view too large for an offscreen canvas: reported, the run goes on
      {"--platform ios --display 20000x20000 --screenshot 2:" + (dir / "s.png").string(),
       "cannot make screenshot"},
  };
  for (const auto& c : cases) {
    const Result r = zindaloo("--frames 5 " + c.args + save());
    EXPECT_NE(r.code, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    // Exactly one line break: neither silence nor a second message passes.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
  }
  // A disk that fills up while the PNG is written (a file size limit here):
  // the run fails and no short or empty PNG is left.
  const fs::path shot = dir / "full.png";
  // bash counts ulimit -f in blocks of 1024 bytes, so files stop at 8 KiB. The ignored XFSZ signal
  // stays ignored across exec, so the write returns an error instead of the signal killing the
  // program.
  const std::string full = "bash -c \"trap '' XFSZ; ulimit -f 8; exec " + std::string(ZL_BINARY) +
                           " --headless --frames 5 --screenshot 2:" + shot.string() + save() +
                           "\" 2>&1";
  EXPECT_NE(std::system(full.c_str()), 0);
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(
      fs::directory_iterator(dir) == fs::directory_iterator() ||
      std::none_of(fs::directory_iterator(dir), fs::directory_iterator(), [](const auto& e) {
        // True for names that begin with full.png, so a leftover with an added suffix is caught as
        // well.
        return e.path().filename().string().rfind("full.png", 0) == 0;
      }));
  // A failed screenshot does not cut the trace short.
  const fs::path trace = dir / "t.jsonl";
  const Result r = zindaloo("--frames 5 --trace " + trace.string() +
                            " --screenshot 2:" + (dir / "no/such/s.png").string() + save());
  EXPECT_NE(r.code, 0);
  std::ifstream in(trace);
  // One line for each of the frames 0 to 4, though the screenshot fails at frame 2.
  EXPECT_EQ(std::count(std::istreambuf_iterator<char>(in), {}, '\n'), 5);
}

TEST_F(HarnessTest, DeveloperKeysAreASettingAndAMissingSaveFolderIsMade) {
  // Neither level exists yet, so the program has to make both.
  const fs::path nested = dir / "a" / "b";
  Result r = zindaloo("--frames 1 --dump-state - --save-dir " + nested.string());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(nlohmann::json::parse(r.out)["state"]["TESTING"], 0);
  EXPECT_TRUE(fs::is_regular_file(nested / "zindaloo.ini"));
  // Uses the fixture's folder, not the nested one, so the 1 cannot come from the settings file of
  // the run before.
  r = zindaloo("--frames 1 --dump-state - --set TESTING=1" + save());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(nlohmann::json::parse(r.out)["state"]["TESTING"], 1);
  // A deleted working folder is no reason to stop.
  const fs::path gone = dir / "gone";
  // The shell enters the folder and removes it before the program starts. ZL_BINARY has to be an
  // absolute path, as it is looked up after the cd.
  const std::string cmd = "mkdir " + gone.string() + " && cd " + gone.string() + " && rmdir " +
                          gone.string() + " && " + ZL_BINARY + " --headless --frames 30" + save() +
                          " 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// The version is the project's, and --help names it among everything else.
TEST(OptionsTest, VersionAndHelpComeFromTheProjectVersion) {
  Result r = zindaloo("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, std::string("zindaloo ") + ZL_PROJECT_VERSION + "\n");
  r = zindaloo("--help");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(std::string("Zindaloo ") + ZL_PROJECT_VERSION), std::string::npos);
  // The leading spaces tie the match to an indented entry, not to a mention inside a sentence.
  for (const char* option : {"--version", "--headless", "--input", "--net-lockstep"})
    EXPECT_NE(r.out.find(std::string("      ") + option), std::string::npos) << option;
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
  // Only the first equals sign splits the pair, so a value may contain more of them.
  EXPECT_EQ(o.sets.at(0), (std::pair<std::string, std::string>{"SITE_URL", "x=y"}));
  EXPECT_EQ(o.launch.at(0), (std::pair<std::string, std::string>{"gjapi_username", "ann"}));
  // Whatever else a launcher passes is a launch parameter too.
  o = parse_options({"stray", "-x", "--bot"}, err);
  EXPECT_EQ(err, "");
  // --bot is missing here because it is taken as an option, while -x with its single dash is
  // passed on with an empty value.
  EXPECT_EQ(o.launch,
            (std::vector<std::pair<std::string, std::string>>{{"stray", ""}, {"-x", ""}}));
  // 3000000000 does not fit a 32-bit int, and 4294967296 is 2 to the power 32, which would become
  // 0 if cut to 32 bits. The long --frames value is beyond 64 bits, and the next case has no value
  // at all.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"--display", "12"},
                                                               {"--display", "3000000000x960"},
                                                               {"--display", "4294967296x960"},
                                                               {"--frames", "99999999999999999999"},
                                                               {"--frames"},
                                                               {"--platform", "amiga"},
                                                               {"--bogus"}}) {
    // Cleared each time so that one case's message cannot pass for the next one's.
    err.clear();
    parse_options(bad, err);
    EXPECT_NE(err, "") << bad[0];
  }
}

}  // namespace
}  // namespace zl
