// The Game Jolt link: signing, reply parsing, and the controller's account
// flow against a strict loopback stand-in for the service.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fake_gamejolt.h"
#include "platform/gamejolt_client.h"
#include "platform/url.h"
#include "round/controller.h"
#include "round/settle.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

using test::FakeGamejolt;
using test::settle;
using test::TestGame;
using Launch = std::vector<std::pair<std::string, std::string>>;

// A key made up for these tests; it signs nothing real.
constexpr const char* kKey = "0badc0de0badc0de0badc0de0badc0de";
constexpr const char* kUserPrompt = "Please enter your Game Jolt username.";
constexpr const char* kTokenPrompt = "Please enter your Game Jolt user token.";
constexpr const char* kLoggedOut =
    "You have logged out of your Game Jolt account.  You can press L to log back in before or "
    "after a round.";

// Builds the expected text from the name as shown, so a test with a long name passes in the
// shortened form.
std::string welcome(const std::string& name) {
  return "Hey, " + name +
         "! Your scores and achievements will be synced with Game Jolt while you're logged in. "
         "You can press L to logout before or after a round.";
}

// The digest function is checked alone first, so a wrong signature below points at how the signed
// text is put together. That text is the URL up to the end of format=json, followed directly by
// the private key.
TEST(GamejoltSigning, MatchesTheWorkedVectorAndSignsLast) {
  EXPECT_EQ(md5_hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  HttpClient http;
  GamejoltClient gj(http);
  gj.setup("1", "secret", "http://127.0.0.1:8080/api/game/v1_2/");
  EXPECT_EQ(
      gj.signed_url(
          "users/auth/",
          {{"game_id", "1"}, {"username", "alice"}, {"user_token", "tok123"}, {"format", "json"}}),
      "http://127.0.0.1:8080/api/game/v1_2/users/auth/"
      "?game_id=1&username=alice&user_token=tok123&format=json"
      "&signature=e672ec345b07b2a638ddc010ba21403d");
  // Values are signed as sent: encoded.
  const std::string url = gj.signed_url("scores/add/", {{"score", "1,234 points&x=#"}});
  // Every reserved character must be escaped: a bare ampersand would start a new parameter, and a
  // bare # would end the query.
  EXPECT_NE(url.find("?score=1%2C234%20points%26x%3D%23&signature="), std::string::npos) << url;
}

// A status of 1 means success, 0 a refusal by the service, and -1 a reply that cannot be used. A
// negative transport result comes through unchanged, as -7 does here.
TEST(GamejoltReplies, AnythingUnexpectedIsNoUsableReply) {
  using F = GamejoltClient::Format;
  struct Case {
    F format;
    int http;
    std::string body;
    int status;
    std::string error, data;
  };
  // An HTTP 400 with a well-formed refusal still counts as an answer, while a 500 is unusable even
  // when its body claims success. The body with a zero byte needs its explicit length of 12, or
  // the string would end at that byte. In the last row the brackets sit inside a string, so they
  // are not nesting and the reply is accepted.
  const Case cases[] = {
      {F::Json, 200, R"({"response":{"success":"true"}})", 1, "", ""},
      {F::Json, 200, R"({"response":{"success":true,"data":"7"}})", 1, "", "7"},
      {F::Json, 200, R"({"response":{"success":"false","message":"Nope."}})", 0, "Nope.", ""},
      {F::Json, 200, R"({"response":{"success":false}})", 0, "", ""},
      {F::Json, 400, R"({"response":{"success":"false","message":"Bad."}})", 0, "Bad.", ""},
      {F::Json, 500, R"({"response":{"success":"true"}})", -1, "", ""},
      {F::Json, 200, R"({"response":{"success":"yes"}})", -1, "", ""},
      {F::Json, 200, R"({"response":[1,2]})", -1, "", ""},
      {F::Json, 200, R"({"response":{"success":"false","message":{"a":1}}})", 0, "", ""},
      {F::Json, 200, "[]", -1, "", ""},
      {F::Json, 200, "", -1, "", ""},
      {F::Json, 200, std::string("{\"resp\0onse\"", 12), -1, "", ""},
      {F::Json, 200, "<html>502</html>", -1, "", ""},
      {F::Json, -7, "", -7, "", ""},
      {F::Dump, 200, "SUCCESS\r\n41", 1, "", "41"},
      {F::Dump, 200, "SUCCESS\n", 1, "", ""},
      {F::Dump, 200, "FAILURE\r\nNo item with that key could be found.\r\n", 0,
       "No item with that key could be found.", ""},
      {F::Dump, 200, "FAILURE", 0, "", ""},
      {F::Dump, 200, "success\r\n1", -1, "", ""},
      {F::Dump, 200, "", -1, "", ""},
      {F::Dump, 503, "SUCCESS\r\n1", -1, "", ""},
      // Nesting far deeper than any reply of the API's is refused unread.
      {F::Json, 200,
       R"({"response":{"success":"true","data":)" + std::string(20, '[') + std::string(20, ']') +
           "}}",
       -1, "", ""},
      {F::Json, 200, R"({"response":{"success":"true","data":"[[[[[[[[[[[[[[[[[[[["}})", 1, "",
       "[[[[[[[[[[[[[[[[[[[["},
  };
  for (const Case& c : cases) {
    const auto r = GamejoltClient::parse_reply(c.format, c.http, c.body);
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(r.error, c.error) << c.body;
    EXPECT_EQ(r.data, c.data) << c.body;
  }
  // A service error text is shown to the player: it stays short.
  const auto big = GamejoltClient::parse_reply(
      F::Json, 200,
      R"({"response":{"success":"false","message":")" + std::string(100000, 'x') + "\"}}");
  // The length limit shortens the text only; the reply is still read as a refusal.
  EXPECT_EQ(big.status, 0);
  EXPECT_LE(big.error.size(), 500u);
}

// A server that echoes the request back in its error text: the key, the
// token (as sent and percent-encoded) and the signature never show.
TEST(GamejoltReplies, AnEchoedSecretIsMaskedAndTextsComeOutAsUtf8) {
  HttpClient http;
  GamejoltClient gj(http);
  gj.setup("4242", kKey, "http://127.0.0.1:9/api/");
  // The space and the ampersand make the encoded form differ from the plain one, so the masking
  // has to catch both.
  const std::string token = "utok 9&f8e7";
  const int h = gj.login("alice", token);
  const std::string url = gj.signed_url(
      "users/auth/",
      {{"game_id", "4242"}, {"username", "alice"}, {"user_token", token}, {"format", "json"}});
  // The signature comes last and is plain hex, so the last equals sign is the one before it.
  const std::string sig = url.substr(url.rfind('=') + 1);
  const std::string echo = "bad request " + url + " key " + kKey + " token " + token;
  // The reply is made by hand for the login's handle, so no server has to answer. The echoed text
  // holds no quotes or backslashes and can be pasted into the JSON as it is.
  gj.take_reply(
      gj.reply_event(h, 200, R"({"response":{"success":"false","message":")" + echo + "\"}}"));
  const std::string shown = gj.reply_error();
  for (const std::string& secret : {std::string(kKey), token, percent_encode(token), sig})
    EXPECT_EQ(shown.find(secret), std::string::npos) << secret << " in " << shown;
  // The harmless part of the message must survive; blanking the whole text would pass the search
  // above.
  EXPECT_NE(shown.find("bad request http://127.0.0.1:9/api/users/auth/"), std::string::npos);
  EXPECT_NE(shown.find("[hidden]"), std::string::npos);
  gj.discard_reply();
  http.finish_all(2000);

  // Bytes that are not UTF-8, and a cut through a character, come out replaced.
  const auto bad =
      GamejoltClient::parse_reply(GamejoltClient::Format::Dump, 200, "FAILURE\nno \xff\xfe item");
  // Each invalid byte gets a replacement character of its own, three bytes in UTF-8.
  EXPECT_EQ(bad.error, "no \xef\xbf\xbd\xef\xbf\xbd item");
  const auto cut = GamejoltClient::parse_reply(GamejoltClient::Format::Dump, 200,
                                               "FAILURE\n" + std::string(499, 'x') + "\xc3\xa9");
  // 499 letters and a two-byte character make 501 bytes. The cut at 500 leaves only the first byte
  // of that character, which is then replaced, so the result is a little longer than the cut.
  EXPECT_EQ(cut.error, std::string(499, 'x') + "\xef\xbf\xbd");
}

// Each test gets a new fixture and with it an empty server. Games made within one test share that
// server, so later ones see the users, counts and log left by earlier ones.
struct GamejoltLink : ::testing::Test {
  FakeGamejolt fake{"4242", kKey};

  // With dead_server set, the game is not given the fake's address, id or key, so nothing it sends
  // arrives here. The table base of 100 is what makes a score in mode 3 go to table 103.
  std::unique_ptr<TestGame> game(PlatformKind kind = PlatformKind::Desktop, Launch launch = {},
                                 bool dead_server = false) {
    return std::make_unique<TestGame>(kind, [&](Game& g) {
      if (!dead_server) fake.configure(g);
      g.settings.set("GAMEJOLT_TABLE_BASE", "100");
      g.launch = launch;
    });
  }
  // Looks the controller up on each call, so tests keep no reference to it across a scene restart.
  // There must be one, as the pointer is used unchecked.
  static oControl& control(TestGame& t) { return *t.g->engine.first<oControl>(); }
  // One scripted input line in the next frame.
  static void input(TestGame& t, const std::string& line) {
    // The line is stamped with the current frame, so at frame 1 "key L" becomes "1 key L", and the
    // run below plays it. An empty string from parse means no error. A failed ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " " + line + "\n"), "");
    t.run(1);
  }
  // Answers the open dialog directly: tokens may hold characters a script line cannot.
  static void answer(TestGame& t, const std::string& text) {
    // A handle of -1 means that no dialog is open, so the answer would have nowhere to go.
    const int h = t.dialogs.take_open();
    ASSERT_NE(h, -1);
    t.g->engine.post({AsyncEvent::Kind::Dialog, h, true, text, 0});
    t.run(1);
  }
  // Starts from a logged-out game with no dialog open, since L would otherwise log out. The token
  // dialog opens only after the name has been handled, which fixes this order. The settle at the
  // end covers the requests that follow the login as well.
  static void login(TestGame& t, const std::string& name, const std::string& token) {
    input(t, "key L");
    answer(t, name);
    answer(t, token);
    ASSERT_TRUE(settle(t));
  }
  // Lists the resources in the order the server handled them, refused requests included.
  std::vector<std::string> resources() const {
    std::vector<std::string> out;
    for (const auto& r : fake.requests()) out.push_back(r.resource);
    return out;
  }
};

TEST_F(GamejoltLink, LaunchedWithAnAccountLinksItUncheckedAndWelcomesOnce) {
  fake.add_user("alice", "tok");
  auto t = game(PlatformKind::Desktop, {{"gjapi_username", "alice"}, {"gjapi_token", "tok"}});
  // The timer is already full before the first frame has run.
  EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), 30 * FRAME_RATE);
  ASSERT_TRUE(settle(*t));
  // The extra frames give a second welcome the time to appear, if there were one.
  t->run(30);
  EXPECT_TRUE(t->gamejolt.logged_in());
  EXPECT_EQ(t->dialogs.messages, std::vector<std::string>{welcome("alice")});
  EXPECT_EQ(control(*t).link.rel, 1);
  // No users/auth/: the launcher's account is taken as it is; nor is it counted.
  ASSERT_EQ(resources(), std::vector<std::string>{"sessions/open/"});
  EXPECT_TRUE(fake.requests()[0].success);
  // A missing count, not a zero: a launcher login leaves the data store untouched.
  EXPECT_EQ(fake.user_data("alice", "logincount"), std::nullopt);
}

TEST_F(GamejoltLink, LaunchParametersWithoutANameStillOpenASessionAndPing) {
  auto t = game(PlatformKind::Desktop, {{"gjapi_token", "tok"}});
  // Exactly one ping interval, which gives the single ping expected below.
  t->run(30 * FRAME_RATE);
  ASSERT_TRUE(settle(*t));
  EXPECT_FALSE(t->gamejolt.logged_in());
  EXPECT_TRUE(t->dialogs.messages.empty());
  ASSERT_EQ(resources(), (std::vector<std::string>{"sessions/open/", "sessions/ping/"}));
  for (const auto& r : fake.requests()) {
    // The name is sent as an empty parameter; at() would throw if it were left out. The fake
    // refuses both requests for their credentials but logs them by resource, since their
    // signatures are right.
    EXPECT_EQ(r.params.at("username"), "");
    EXPECT_EQ(r.params.at("user_token"), "tok");
  }
}

TEST_F(GamejoltLink, NoLaunchParametersNoSessionAndNoPing) {
  auto t = game();
  // A timer that is not running reads -1.
  EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), -1);
  t->run(30 * FRAME_RATE + 10);
  ASSERT_TRUE(settle(*t));
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(GamejoltLink, PingsEveryThirtySeconds) {
  fake.add_user("alice", "tok");
  auto t = game(PlatformKind::Desktop, {{"gjapi_username", "alice"}, {"gjapi_token", "tok"}});
  // Stops one frame short of the ping, so the next frame alone must send it and refill the timer.
  t->run(30 * FRAME_RATE - 1);
  EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), 1);
  EXPECT_EQ(t->http.pending(), 0);
  t->run(1);
  EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), 30 * FRAME_RATE);
  ASSERT_TRUE(settle(*t));
  // settle has used up some frames, and how many depends on the speed of the machine. Running what
  // is left on the timer reaches the second ping without counting them.
  t->run(control(*t).timer_left(oControl::pingTimer));
  ASSERT_TRUE(settle(*t));
  const auto pings = fake.requests("sessions/ping/");
  ASSERT_EQ(pings.size(), 2u);
  for (const auto& p : pings) {
    EXPECT_TRUE(p.success) << p.message;
    EXPECT_EQ(p.params.at("status"), "active");
  }
}

TEST_F(GamejoltLink, LoginsThroughTheLKeyAreCountedAndLogoutForgetsTheAccount) {
  // The token needs every character encoded on its way.
  const std::string token = "t0k#&=+ %/?x";
  fake.add_user("alice_1", token);
  auto t = game();
  t->run(1);
  input(*t, "key L");
  EXPECT_EQ(t->dialogs.prompts, std::vector<std::string>{kUserPrompt});
  answer(*t, "alice_1");
  EXPECT_EQ(t->dialogs.prompts.back(), kTokenPrompt);
  EXPECT_EQ(control(*t).link.uname, "alice_1");
  // The name dialog's handle is released once its answer has been taken.
  EXPECT_EQ(control(*t).link.asyncdialog[0], -1);
  answer(*t, token);
  EXPECT_NE(control(*t).link.loginrequest, -1);
  // One settle covers the whole chain, because each reply is handled in a frame that can start the
  // next request.
  ASSERT_TRUE(settle(*t));

  EXPECT_TRUE(t->gamejolt.logged_in());
  EXPECT_EQ(fake.user_data("alice_1", "logincount"), "1");
  // The count is read first and, as no item exists yet, created with a set. The refused read is
  // therefore a normal part of a first login.
  EXPECT_EQ(resources(), (std::vector<std::string>{"users/auth/", "sessions/open/", "data-store/",
                                                   "data-store/set/"}));
  EXPECT_EQ(fake.requests("data-store/")[0].params.at("format"), "dump");
  EXPECT_EQ(fake.requests("data-store/")[0].message, "No item with that key could be found.");
  const int ping = control(*t).timer_left(oControl::pingTimer);
  // settle ran an unknown number of frames since the timer started, so the check allows up to 60
  // of them.
  EXPECT_GT(ping, 30 * FRAME_RATE - 60);
  EXPECT_EQ(t->dialogs.messages, std::vector<std::string>{welcome("alice_1")});

  input(*t, "key L");
  EXPECT_EQ(t->dialogs.messages.back(), kLoggedOut);
  EXPECT_FALSE(t->gamejolt.logged_in());
  EXPECT_EQ(t->gamejolt.user_name(), "");
  // The session is left to time out; the pings go on.
  EXPECT_GT(control(*t).timer_left(oControl::pingTimer), 0);
  // Taken after the logout, so that the second login's requests can be counted on their own.
  const auto sent = fake.requests().size();

  login(*t, "alice_1", token);
  // Two prompts for each login, the name and the token.
  EXPECT_EQ(t->dialogs.prompts.size(), 4u);
  EXPECT_EQ(fake.user_data("alice_1", "logincount"), "2");
  const auto update = fake.requests("data-store/update/");
  // The count now exists, so it is raised by an update on the server, from 1 to 2, instead of
  // being set again.
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].params.at("operation"), "add");
  EXPECT_EQ(update[0].params.at("value"), "1");
  // The four are the login check, the session, the read of the count and its update.
  EXPECT_EQ(fake.requests().size(), sent + 4);
  EXPECT_EQ(t->dialogs.messages.back(), welcome("alice_1"));
  EXPECT_EQ(fake.requests("data-store/set/").size(), 1u);
}

TEST_F(GamejoltLink, RefusedOrUnansweredLoginShowsWhyAndStartsOver) {
  struct Case {
    bool dead_server;
    std::string body;  // the service's answer, when not its own
    std::string shown;
  };
  const Case cases[] = {
      {false, "", "No such user with the credentials passed in could be found."},
      // Refused without a text: the service answered, the network is fine.
      {false, R"({"response":{"success":"false"}})",
       "Game Jolt refused the login. Please check your user name and token, then press L to try "
       "again."},
      {true, "", "Could not reach Game Jolt. Please try again later."},
  };
  // All three cases use one server, and a body set for the second stays in place. The third does
  // not notice, as its game never reaches the server.
  for (const Case& c : cases) {
    if (!c.body.empty()) fake.set_body("users/auth/", c.body);
    auto t = game(PlatformKind::Desktop, {}, c.dead_server);
    t->run(1);
    login(*t, "mallory", "guess");
    EXPECT_FALSE(t->gamejolt.logged_in());
    ASSERT_EQ(t->dialogs.messages, std::vector<std::string>{c.shown});
    // A failed login opens no session, so no ping may be scheduled.
    EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), -1);
    input(*t, "key L");
    EXPECT_EQ(t->dialogs.prompts.back(), kUserPrompt);
    // Two prompts from the failed login and one from starting over with L.
    EXPECT_EQ(t->dialogs.prompts.size(), 3u);
  }
  // One request for each case that could reach the server, and nothing after the refusals.
  EXPECT_EQ(resources(), (std::vector<std::string>{"users/auth/", "users/auth/"}));
}

// Names and tokens go to the service exactly as given, however long; only the
// welcome shows a long name shortened.
TEST_F(GamejoltLink, LongNamesAndTokensAreSentWhole) {
  const std::string name = "a_user_name_of_forty_two_characters_long_x";
  const std::string token = std::string(300, 't');
  ASSERT_EQ(name.size(), 42u);
  fake.add_user(name, token);
  // The welcome keeps the first 32 characters and adds three dots.
  const std::string shown = welcome(name.substr(0, 32) + "...");
  {
    auto t = game();
    t->run(1);
    login(*t, name, token);
    EXPECT_TRUE(t->gamejolt.logged_in());
    EXPECT_EQ(t->gamejolt.user_name(), name);
    EXPECT_EQ(t->dialogs.messages, std::vector<std::string>{shown});
  }
  {
    // The same account through the launcher, which must send and show the name in the same way.
    auto t = game(PlatformKind::Desktop, {{"gjapi_username", name}, {"gjapi_token", token}});
    ASSERT_TRUE(settle(*t));
    t->run(1);
    EXPECT_EQ(t->dialogs.messages, std::vector<std::string>{shown});
  }
  for (const auto& r : fake.requests()) {
    EXPECT_EQ(r.params.at("username"), name) << r.resource;
    // The first read of the login count fails because no count exists yet, so this resource is
    // left out of the check.
    if (r.resource != "data-store/") {
      EXPECT_TRUE(r.success) << r.resource << ": " << r.message;
    }
  }
  EXPECT_EQ(fake.requests("sessions/open/").size(), 2u);
}

// Only what cannot be a name or a token is refused, with a message saying so.
TEST_F(GamejoltLink, InputThatCannotBeANameIsRefusedWithAClearMessage) {
  struct Case {
    std::string name, token;
    bool sent;
  };
  // The limit is 1000 characters for both fields: 1000 pass and 1001 do not. Control characters
  // are refused wherever they stand, while letters outside ASCII and signs such as # are sent.
  const Case cases[] = {
      {std::string(1000, 'n'), "tok", true},
      {std::string(1001, 'n'), "tok", false},
      {"bob\x01", "tok", false},
      {"bob", "to\nk", false},
      {"bob", std::string(1001, 't'), false},
      {"b\u00f6b \u2713", "t#k", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.substr(0, 8) + " / " + c.token.substr(0, 8));
    auto t = game();
    t->run(1);
    const auto before = fake.requests().size();
    input(*t, "key L");
    answer(*t, c.name);
    // take_open runs in every case. When it finds no dialog and the row expects a refusal, the
    // name itself was turned down.
    if (t->dialogs.take_open() == -1 && !c.sent) {
      // Refused at the name: no token asked for.
      ASSERT_EQ(t->dialogs.messages.size(), 1u);
      EXPECT_NE(t->dialogs.messages[0].find("cannot be a Game Jolt user name"), std::string::npos);
    } else {
      // take_open was already called above, so the token dialog's handle is read from the
      // controller instead of going through answer().
      t->g->engine.post(
          {AsyncEvent::Kind::Dialog, control(*t).link.asyncdialog[1], true, c.token, 0});
      t->run(1);
      if (!c.sent) {
        ASSERT_EQ(t->dialogs.messages.size(), 1u);
        EXPECT_NE(t->dialogs.messages[0].find("cannot be a Game Jolt user token"),
                  std::string::npos);
      }
    }
    ASSERT_TRUE(settle(*t));
    // Exactly one request for input that is sent: no users are registered here, so the login check
    // is refused and no session follows.
    EXPECT_EQ(fake.requests().size() - before, c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(fake.requests().back().params.at("username"), c.name);
    }
    input(*t, "key L");  // and L starts over
    EXPECT_EQ(t->dialogs.prompts.back(), kUserPrompt);
  }
  // From the launcher: not linked, and said so; the session still opens.
  auto t = game(PlatformKind::Desktop, {{"gjapi_username", "bob\x1b[2J"}, {"gjapi_token", "tok"}});
  // The launcher's name carries an escape character, which rules it out. The session request below
  // still goes out, but with an empty name.
  ASSERT_TRUE(settle(*t));
  t->run(1);
  EXPECT_FALSE(t->gamejolt.logged_in());
  ASSERT_EQ(t->dialogs.messages.size(), 1u);
  EXPECT_NE(t->dialogs.messages[0].find("launcher passed a user name or token that cannot be one"),
            std::string::npos);
  EXPECT_EQ(fake.requests().back().resource, "sessions/open/");
  EXPECT_EQ(fake.requests().back().params.at("username"), "");
}

// R restarts the scene: the link made with L stays, and so do its pings.
TEST_F(GamejoltLink, ASceneRestartKeepsTheLinkAndThePings) {
  fake.add_user("alice", "tok");
  for (const bool launched : {false, true}) {
    SCOPED_TRACE(launched);
    const Launch launch =
        launched ? Launch{{"gjapi_username", "alice"}, {"gjapi_token", "tok"}} : Launch{};
    // Built directly and not with game(), because this test also needs the TESTING setting.
    auto t = std::make_unique<TestGame>(PlatformKind::Desktop, [&](Game& g) {
      fake.configure(g);
      g.settings.set("TESTING", "1");
      g.launch = launch;
    });
    t->run(300);
    if (!launched) login(*t, "alice", "tok");
    ASSERT_TRUE(settle(*t));
    ASSERT_TRUE(t->gamejolt.logged_in());
    // The second round runs against the same server, so requests are compared with the counts
    // before the restart, not with fixed totals.
    const auto opened = fake.requests("sessions/open/").size();
    const auto pings = fake.requests("sessions/ping/").size();
    input(*t, "key R");
    t->run(1);
    EXPECT_TRUE(t->gamejolt.logged_in());
    // The restart fills the timer again and one more frame has run since, hence one less than the
    // full interval.
    EXPECT_EQ(control(*t).timer_left(oControl::pingTimer), 30 * FRAME_RATE - 1);
    // One frame more than the timer has left, enough for one ping and far too short for a second.
    t->run(30 * FRAME_RATE);
    ASSERT_TRUE(settle(*t));
    const auto after = fake.requests("sessions/ping/");
    ASSERT_EQ(after.size(), pings + 1);
    EXPECT_EQ(after.back().params.at("username"), "alice");
    EXPECT_TRUE(after.back().success) << after.back().message;
    EXPECT_EQ(fake.requests("sessions/open/").size(), opened);  // the same session
  }
}

TEST_F(GamejoltLink, CancelledOrEmptyAnswersLeaveNothingPending) {
  // Answered through the script, as the headless harness does.
  const std::vector<std::vector<std::string>> cases = {
      {"cancel"}, {"text "}, {"text bob", "cancel"}, {"text bob", "text "}};
  // The four cases give up at the name and at the token, each once by cancelling and once with an
  // empty text.
  for (const auto& answers : cases) {
    auto t = game();
    t->run(1);
    input(*t, "key L");
    for (const auto& a : answers) input(*t, a);
    ASSERT_TRUE(settle(*t));
    EXPECT_EQ(control(*t).link.asyncdialog[0], -1);
    EXPECT_EQ(control(*t).link.loginrequest, -1);
    input(*t, "key L");
    EXPECT_EQ(t->dialogs.prompts.back(), kUserPrompt) << answers.back();
    // A handle left over from the abandoned login would have made this L log out instead of asking
    // again.
    EXPECT_NE(control(*t).link.asyncdialog[0], -1);
    EXPECT_TRUE(t->dialogs.messages.empty());
  }
  // Checked once for all four cases: a login given up halfway sends nothing.
  EXPECT_TRUE(fake.requests().empty());
}

TEST_F(GamejoltLink, LWhileTheNameDialogIsOpenLogsOut) {
  auto t = game();
  t->run(1);
  input(*t, "key L");
  input(*t, "key L");
  // The second L opens no further prompt; it is taken as a logout although no account was linked
  // yet.
  EXPECT_EQ(t->dialogs.prompts.size(), 1u);
  EXPECT_EQ(t->dialogs.messages, std::vector<std::string>{kLoggedOut});
}

TEST_F(GamejoltLink, LWorksBeforeTheFirstJumpAndOnTheDesktopRoundEnd) {
  struct Case {
    PlatformKind kind;
    int start;
    bool round_end, opens;
  };
  // Before the first jump, with start at 0, L opens the prompt on desktop and iOS alike. During a
  // round it does nothing, and at the round's end it works on the desktop only.
  const Case cases[] = {
      {PlatformKind::Desktop, 0, false, true},  {PlatformKind::IOS, 0, false, true},
      {PlatformKind::Desktop, 1, false, false}, {PlatformKind::Android, 1, false, false},
      {PlatformKind::Desktop, 1, true, true},   {PlatformKind::IOS, 1, true, false},
      {PlatformKind::Android, 1, true, false},
  };
  for (const Case& c : cases) {
    auto t = game(c.kind);
    t->run(300);
    // Set after the frames above, so that they cannot change it before the key arrives.
    t->g->s.start = c.start;
    // The oLose instance is what marks the round as ended here.
    if (c.round_end) t->g->engine.create<oLose>(0, 0);
    input(*t, "key L");
    EXPECT_EQ(t->dialogs.prompts.size(), c.opens ? 1u : 0u)
        << static_cast<int>(c.kind) << " start " << c.start << " lose " << c.round_end;
  }
}

TEST_F(GamejoltLink, EveryRoundEndSubmitsItsScoreLinkedOrNot) {
  fake.add_user("alice", "tok");
  auto desktop = game(PlatformKind::Desktop, {{"gjapi_username", "alice"}, {"gjapi_token", "tok"}});
  auto phone = game(PlatformKind::IOS, {{"gjapi_username", "alice"}, {"gjapi_token", "tok"}});
  auto unlinked = game(PlatformKind::Android);
  for (TestGame* t : {desktop.get(), phone.get(), unlinked.get()}) {
    t->run(300);
    for (long score : {1234L, 7L}) {
      t->g->s.mode = 3;
      t->g->s.scr = score;
      settle_round(*t->g);
      // Waiting after every round keeps the order on the server fixed, which the index checks
      // below depend on.
      ASSERT_TRUE(settle(*t));
      // Removes the end-of-round screen, so the second score comes from a fresh round end.
      t->g->engine.destroy_all<oLose>();
      t->run(1);
    }
  }
  const auto sent = fake.requests("scores/add/");
  // Three games with two scores each.
  ASSERT_EQ(sent.size(), 6u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Table base 100 plus mode 3. Even entries hold the larger score, whose display text has a
    // thousands separator while its sort value is plain digits.
    EXPECT_EQ(sent[i].params.at("table_id"), "103");
    EXPECT_EQ(sent[i].params.at("score"), i % 2 == 0 ? "1,234 points" : "7 points");
    EXPECT_EQ(sent[i].params.at("sort"), i % 2 == 0 ? "1234" : "7");
    EXPECT_EQ(sent[i].params.at("extra_data"), "");
  }
  // Entry 4 is the first from the unlinked game. It is sent all the same, and the server turns it
  // down for having no user.
  EXPECT_EQ(sent[4].params.at("username"), "");
  EXPECT_EQ(sent[4].message, "You must pass in a user/guest for this score.");
  // Two scores from each linked game; the two without an account were refused.
  EXPECT_EQ(fake.scores().size(), 4u);
  // The phones never welcome.
  EXPECT_EQ(desktop->dialogs.messages, std::vector<std::string>{welcome("alice")});
  EXPECT_TRUE(phone->dialogs.messages.empty());
}

// The key and a user's token never show: not in the dump, not in a message, not
// on the wire (the key), not in anything the game prints.
TEST_F(GamejoltLink, SecretsNeverShow) {
  const std::string token = "utok-9f8e7d";
  fake.add_user("alice", token);
  {
    auto t = game();
    t->run(1);
    // A failed login before the good one puts both an error text and a welcome among the messages
    // that are searched.
    login(*t, "alice", "wrong-token");
    login(*t, "alice", token);
    ASSERT_TRUE(t->gamejolt.logged_in());
    const std::string dump = dump_frame(*t->g, t->frame, {}, {}).dump();
    for (const std::string& secret : {std::string(kKey), token}) {
      EXPECT_EQ(dump.find(secret), std::string::npos);
      for (const auto& m : t->dialogs.messages) EXPECT_EQ(m.find(secret), std::string::npos) << m;
    }
  }
  // The key goes only into the digest, so no request may contain it, not even those with the wrong
  // token.
  for (const auto& r : fake.requests()) EXPECT_EQ(r.target.find(kKey), std::string::npos);

  // The whole program, the key given as users give it: in the environment.
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("zl_gj_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The name and the token each come one frame after the step that opens their dialog. The stream
  // is a temporary, so the file is closed and complete before the program starts.
  std::ofstream(dir / "input.txt") << "5 key L\n6 text alice\n7 text " << token << "\n";
  // Error output is joined to the normal output, so both are searched. The key goes in through the
  // environment and not as a --set argument.
  const std::string cmd = "ZINDALOO_GAMEJOLT_PRIVATE_KEY=" + std::string(kKey) + " " + ZL_BINARY +
                          " --headless --frames 2000 --save-dir " + dir.string() + " --input " +
                          (dir / "input.txt").string() + " --set GAMEJOLT_API_ROOT=" + fake.root() +
                          " --set GAMEJOLT_GAME_ID=4242 --trace - --dump-state " +
                          (dir / "dump.json").string() + " 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // All output has been read by now, so the program cannot be stuck on a full pipe while pclose
  // waits for it.
  EXPECT_EQ(pclose(p), 0);
  std::ifstream dump_in(dir / "dump.json");
  const std::string dump((std::istreambuf_iterator<char>(dump_in)), {});
  fs::remove_all(dir);
  // Without these two checks, a program that wrote nothing would pass the searches below.
  EXPECT_FALSE(out.empty());
  EXPECT_FALSE(dump.empty());
  for (const std::string& secret : {std::string(kKey), token}) {
    EXPECT_EQ(out.find(secret), std::string::npos);
    EXPECT_EQ(dump.find(secret), std::string::npos);
  }
  // The program's own login was signed with that key, and its reply came back
  // to the controller, which opened the session.
  const auto auth = fake.requests("users/auth/");
  // The wrong token, the right one, and then the separate program's login.
  ASSERT_EQ(auth.size(), 3u);
  EXPECT_TRUE(auth[2].success) << auth[2].message;
  // One session from the good login in this process and one from the program; the refused login
  // opened none.
  EXPECT_EQ(fake.requests("sessions/open/").size(), 2u);
}

}  // namespace
}  // namespace zl
