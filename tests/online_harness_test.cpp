// The online link seen through the harness: the binary against the strict
// loopback stand-in, in lockstep and without.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "fake_gamejolt.h"
#include "test_game.h"

namespace zl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::FakeGamejolt;

// Made up for these tests; it signs nothing real.
constexpr const char* kKey = "0badc0de0badc0de0badc0de0badc0de";

using Result = test::RunResult;
using test::run_headless;

std::string slurp(const fs::path& p) {
  std::stringstream ss;
  ss << std::ifstream(p).rdbuf();
  return ss.str();
}

struct OnlineHarness : ::testing::Test {
  fs::path dir =
      fs::temp_directory_path() / ("zl_online_" + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  FakeGamejolt fake{"4242", kKey};
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string server() const { return server(fake); }
  static std::string server(const FakeGamejolt& fake) {
    return " --set GAMEJOLT_API_ROOT=" + fake.root() +
           " --set GAMEJOLT_GAME_ID=4242 --set GAMEJOLT_PRIVATE_KEY=" + kKey +
           " --set GAMEJOLT_TROPHY_BASE=500 --set GAMEJOLT_TABLE_BASE=100";
  }
  // A fresh save folder, optionally with a save file.
  std::string save(const std::string& name, const std::string& ini = "") const {
    const fs::path d = dir / name;
    fs::create_directories(d);
    if (!ini.empty()) std::ofstream(d / "zindaloo.ini") << ini;
    return " --save-dir " + d.string();
  }
  json dump(const Result& r) const {
    EXPECT_EQ(r.code, 0) << r.out;
    return json::parse(r.out, nullptr, false);
  }
};

// Logs in (refused once, then twice fine), logs out, plays the scripted round
// and waits for a ping: every operation of the link goes out.
constexpr const char* kSession =
    "10 key L\n12 text alice\n14 text tok#1 \n"
    "40 key L\n"
    "50 key L\n52 text alice\n54 text wrong\n"
    "70 key L\n72 text alice\n74 text tok#1 \n";

TEST_F(OnlineHarness, LockstepRunsAreRepeatableAndShowEveryOperation) {
  const fs::path input = dir / "in.txt";
  std::ofstream(input) << kSession << slurp(fs::path(ZL_TEST_DIR) / "fixtures/classic_round.txt");
  std::string traces[2];
  json last;
  for (int i = 0; i < 2; ++i) {
    // A service of its own for each run, as fresh as the save.
    FakeGamejolt own("4242", kKey);
    own.add_user("alice", "tok#1 ");
    own.add_trophy(507);
    const fs::path trace = dir / ("t" + std::to_string(i) + ".jsonl");
    const Result r =
        run_headless(ZL_BINARY, "--net-lockstep --seed 7 --frames 2100 --input " + input.string() +
                                    " --trace " + trace.string() + " --dump-state -" + server(own) +
                                    save("s" + std::to_string(i), "[Save]\nPlays = 999\n"));
    last = dump(r);
    traces[i] = slurp(trace);
    EXPECT_EQ(own.user_data("alice", "logincount"), "2");
  }
  EXPECT_EQ(traces[0], traces[1]);
  ASSERT_FALSE(last.is_discarded());

  std::map<std::string, std::set<int>> statuses;
  for (const auto& q : last["requests"]) {
    ASSERT_FALSE(q["status"].is_null()) << q;
    statuses[q["resource"]].insert(q["status"].get<int>());
    EXPECT_FALSE(q["params"].contains("user_token")) << q;
    EXPECT_FALSE(q["params"].contains("signature")) << q;
  }
  const std::map<std::string, std::set<int>> want = {
      {"users/auth/", {0, 1}},         {"sessions/open/", {1}},     {"data-store/", {0, 1}},
      {"data-store/set/", {1}},        {"data-store/update/", {1}}, {"scores/add/", {1}},
      {"trophies/add-achieved/", {1}}, {"sessions/ping/", {1}}};
  EXPECT_EQ(statuses, want);
  EXPECT_EQ(last.dump().find("tok#1"), std::string::npos) << "a token leaked";

  std::vector<std::string> shown;
  for (const auto& d : last["dialogs"])
    shown.push_back(d["kind"].get<std::string>() + ": " +
                    (d.contains("prompt") ? d["prompt"] : d["text"]).get<std::string>());
  const std::string hey = "message: Hey, alice! Your scores";
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown[0], "text: Please enter your Game Jolt username.");
  EXPECT_EQ(shown[1], "text: Please enter your Game Jolt user token.");
  EXPECT_EQ(shown[2].substr(0, hey.size()), hey);
  EXPECT_EQ(shown[3].substr(0, 40), "message: You have logged out of your Gam");
  EXPECT_EQ(shown[6], "message: No such user with the credentials passed in could be found.");
  EXPECT_EQ(shown[9].substr(0, hey.size()), hey);

  // The collection check fell while the round-end screen showed: its posts.
  int progress = 0;
  for (const auto& p : last["achievements"]["posts"])
    if (p["kind"] == "progress" && p["percent"] == 0) ++progress;
  EXPECT_EQ(progress, 5);
  EXPECT_EQ(last["achievements"]["sign_ins"], 1);

  // A trace line shows what is new: the login's request, then its reply and
  // what that sent.
  std::istringstream lines(traces[0]);
  std::string line;
  for (int f = 0; std::getline(lines, line) && f <= 16; ++f) {
    const json j = json::parse(line);
    if (f == 14) {
      ASSERT_EQ(j["requests"].size(), 1u);
      EXPECT_EQ(j["requests"][0]["resource"], "users/auth/");
      EXPECT_TRUE(j["requests"][0]["status"].is_null());
      EXPECT_EQ(j["requests"][0]["params"]["username"], "alice");
    }
    if (f == 15) {
      ASSERT_EQ(j["requests"].size(), 3u);
      EXPECT_EQ(j["requests"][0]["status"], 1);
      EXPECT_EQ(j["requests"][1]["resource"], "sessions/open/");
      EXPECT_EQ(j["requests"][2]["resource"], "data-store/");
    }
  }
}

TEST_F(OnlineHarness, PhonesShowTheirPostsWithPercentages) {
  const Result r = run_headless(ZL_BINARY, "--platform ios --seed 7 --frames 2100 --dump-state -" +
                                               std::string(" --input ") + ZL_TEST_DIR +
                                               "/fixtures/classic_round.txt" +
                                               save("p", "[Save]\nPlays = 998\nChallenge = 5\n"));
  const json j = dump(r);
  std::map<std::string, double> posts;
  for (const auto& p : j["achievements"]["posts"])
    if (p["kind"] == "progress") posts[p["id"]] = p["percent"];
  EXPECT_DOUBLE_EQ(posts["zindaloo_ach_8"], 99.9);
  EXPECT_GT(posts.count("zindaloo_ach_1"), 0u);
}

TEST_F(OnlineHarness, TheLastRoundsScoreLeavesBeforeTheGameEnds) {
  // The round-end screen comes in frame 2027; the run stops one frame later.
  const Result r =
      run_headless(ZL_BINARY, "--seed 7 --frames 2028 --input " + std::string(ZL_TEST_DIR) +
                                  "/fixtures/classic_round.txt" + server() + save("s"));
  ASSERT_EQ(r.code, 0) << r.out;
  const auto scores = fake.requests("scores/add/");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].params.at("table_id"), "100");
  EXPECT_EQ(scores[0].params.at("score"), "39 points");
}

TEST_F(OnlineHarness, ABareArgumentStartsTheGameAndOpensASession) {
  const Result r = run_headless(
      ZL_BINARY, "--net-lockstep --frames 30 --dump-state - launcher-extra" + server() + save("s"));
  const json j = dump(r);
  ASSERT_EQ(fake.requests("sessions/open/").size(), 1u);
  EXPECT_EQ(fake.requests("sessions/open/")[0].params.at("username"), "");
  EXPECT_EQ(j["dialogs"].size(), 0u);  // nobody linked, nobody welcomed
}

TEST_F(OnlineHarness, CredentialsBesideTheExecutableLogIn) {
  // A copy of the game in a folder of its own, as the launcher installs it.
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  fs::copy_file(ZL_BINARY, bin / "zindaloo");
  fs::permissions(bin / "zindaloo", fs::perms::owner_all);
  // A build's binary finds the game's data through the marker beside it.
  fs::copy_file(fs::path(ZL_BINARY).parent_path() / "data-dir.txt", bin / "data-dir.txt");
  std::ofstream(bin / ".gj-credentials") << "0.2.1\nbob\r\n tok2 \n";
  fake.add_user("bob", "tok2");
  const Result r = run_headless((bin / "zindaloo").string(),
                                "--net-lockstep --frames 30 --dump-state -" + server() + save("s"));
  const json j = dump(r);
  ASSERT_EQ(fake.requests("sessions/open/").size(), 1u);
  const auto opens = fake.requests("sessions/open/");
  const auto& open = opens[0];
  EXPECT_EQ(open.params.at("username"), "bob");
  EXPECT_TRUE(open.success) << open.message;
  ASSERT_EQ(j["dialogs"].size(), 1u);
  EXPECT_EQ(j["dialogs"][0]["text"].get<std::string>().substr(0, 9), "Hey, bob!");
}

// Bytes that are not UTF-8 from the launcher, as parameters or in its file,
// never end the run: they reach the dump, the screen and the service replaced.
TEST_F(OnlineHarness, ANameThatIsNotUtf8IsCleanedNotFatal) {
  // "a", an e acute, a stray byte and half a character.
  const Result r =
      run_headless(ZL_BINARY,
                   "--net-lockstep --frames 30 --dump-state - "
                   "\"gjapi_username=$(printf 'a\\303\\251\\377\\303')\" gjapi_token=x" +
                       server() + save("s"));
  ASSERT_EQ(r.code, 0) << r.out;
  const json j = dump(r);
  const std::string cleaned = "a\u00e9\ufffd\ufffd";
  ASSERT_EQ(fake.requests("sessions/open/").size(), 1u);
  EXPECT_EQ(fake.requests("sessions/open/")[0].params.at("username"), cleaned);
  ASSERT_EQ(j["dialogs"].size(), 1u);
  EXPECT_EQ(j["dialogs"][0]["text"].get<std::string>().substr(0, 6 + cleaned.size()),
            "Hey, " + cleaned + "!");
}

TEST_F(OnlineHarness, AnEmptyRootStaysOffline) {
  const Result r =
      run_headless(ZL_BINARY, "--net-lockstep --frames 30 --dump-state - gjapi_username=x" +
                                  std::string(" --set GAMEJOLT_GAME_ID=4242") +
                                  " --set GAMEJOLT_API_ROOT=" + save("s"));
  const json j = dump(r);
  ASSERT_EQ(j["requests"].size(), 1u);
  EXPECT_LT(j["requests"][0]["status"].get<int>(), 0);  // refused on this machine
}

TEST_F(OnlineHarness, ErrorsNeverRepeatAValue) {
  for (const std::string args : {"--gjapi_token=SECRET", "--frames SECRET", "--seed SECRET",
                                 "--display SECRET", "--bot-skill SECRET", "--bot-skill 2"}) {
    const Result r = run_headless(ZL_BINARY, args);
    EXPECT_NE(r.code, 0) << args;
    EXPECT_EQ(r.out.find("SECRET"), std::string::npos) << r.out;
  }
}

TEST_F(OnlineHarness, AClumsyBotPlaysManyRounds) {
  const json j = dump(run_headless(
      ZL_BINARY, "--bot --bot-skill 0.5 --seed 3 --frames 8000 --dump-state -" + save("s")));
  EXPECT_GE(j["state"]["playz"].get<int>(), 4);
}

}  // namespace
}  // namespace zl
