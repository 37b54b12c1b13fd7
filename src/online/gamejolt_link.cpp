/*
 * Keeps a player's Game Jolt account linked while the game runs, as a chain of requests whose
 * answers come back as events. Pressing L opens a name dialog, its answer opens a token dialog,
 * and that answer sends the login; the HTTP reply then opens the session and asks for the ping
 * timer. GamejoltSession carries the handles that tie each answer to its step, so gamejolt_setup
 * must reset it before events are handled. Without a Game Jolt client every entry point does
 * nothing further.
 */
#include "online/gamejolt_link.h"

#include <utility>

#include "platform/gamejolt_client.h"
#include "platform/utf8.h"
#include "screens/lose.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr const char* kUserPrompt = "Please enter your Game Jolt username.";
constexpr const char* kTokenPrompt = "Please enter your Game Jolt user token.";
constexpr const char* kLoggedOut =
    "You have logged out of your Game Jolt account.  You can press L to log back in before or "
    "after a round.";
// Compared with the service's error text as a whole, so any change here would stop the login
// counter from being created.
constexpr const char* kNoItem = "No item with that key could be found.";
// A login that got no answer at all has no error text of its own.
constexpr const char* kNoReply = "Could not reach Game Jolt. Please try again later.";
// Nor, now and then, one that the service refused.
constexpr const char* kRefused =
    "Game Jolt refused the login. Please check your user name and token, then press L to try "
    "again.";
constexpr const char* kNotAName =
    "That cannot be a Game Jolt user name: it is over 1,000 bytes long or holds control "
    "characters. Press L to try again.";
constexpr const char* kNotAToken =
    "That cannot be a Game Jolt user token: it is over 1,000 bytes long or holds control "
    "characters. Press L to try again.";
constexpr const char* kLaunchRefused =
    "The Game Jolt launcher passed a user name or token that cannot be one (over 1,000 bytes "
    "long, or with control characters), so you are not logged in. You can press L to log in.";
// The welcome shows a long name shortened; the account keeps it whole.
constexpr std::size_t kShownName = 32;
// The header spells the period as 30 * 60 = 1800 frames; this stops the build if the frame rate
// moves away from 60, which would make the ping come at something other than 30 seconds.
static_assert(kPingFrames == 30 * FRAME_RATE);

std::string welcome(const std::string& name) {
  return "Hey, " + shortened(name, kShownName) +
         "! Your scores and achievements will be synced with Game Jolt while you're logged in. "
         "You can press L to logout before or after a round.";
}

void on_dialog(Game& g, GamejoltSession& c, const AsyncEvent& e) {
  // A cancelled or empty dialog ends the login attempt without a message.
  const bool answered = e.confirmed && !e.text.empty();
  // Sent as typed; only bytes that are not UTF-8 are replaced.
  const std::string text = valid_utf8(e.text);
  if (c.asyncdialog[0] != -1 && e.handle == c.asyncdialog[0]) {
    c.asyncdialog[0] = -1;
    if (!answered) return;
    if (!GamejoltClient::can_be_credential(text)) {
      g.sv.dialogs->message(kNotAName);
      return;
    }
    // The name waits in the session until the token arrives, since the login needs both.
    c.uname = text;
    c.asyncdialog[1] = g.sv.dialogs->masked_input(kTokenPrompt, "");
  } else if (c.asyncdialog[1] != -1 && e.handle == c.asyncdialog[1]) {
    if (!answered) return;
    if (!GamejoltClient::can_be_credential(text)) {
      g.sv.dialogs->message(kNotAToken);
      return;
    }
    c.utoken = text;
    c.loginrequest = g.sv.gamejolt->login(c.uname, c.utoken);
  }
}

bool on_http(Game& g, GamejoltSession& c, const AsyncEvent& e) {
  GamejoltClient& gj = *g.sv.gamejolt;
  bool ping = false;
  gj.take_reply(e);
  const int handle = gj.reply_handle();
  if (handle == c.loginrequest) {
    if (gj.reply_status() == 1) {
      gj.open_session();
      ping = true;
      c.httprequest[2] = gj.read_user_data("logincount");
    } else {
      const std::string& err = gj.reply_error();
      // The service's own text wins; without one, status 0 means it answered with a refusal, and
      // any other status is taken as no answer.
      g.sv.dialogs->message(!err.empty() ? err : gj.reply_status() == 0 ? kRefused : kNoReply);
    }
  } else if (handle == c.httprequest[2]) {
    const int status = gj.reply_status();
    // The first login finds no counter and stores "1"; a second reads it and adds 1, giving 2. Any
    // other failure leaves the counter alone, so a passing error can't reset it.
    if (status == 1)
      gj.update_user_data("logincount", "1", "add");
    else if (status == 0 && gj.reply_error() == kNoItem)
      gj.set_user_data("logincount", "1");
  }
  gj.discard_reply();
  return ping;
}
}  // namespace

bool gamejolt_setup(Game& g, GamejoltSession& c) {
  // With the handles back at -1, an answer to something asked before a restart no longer matches a
  // step.
  c.asyncdialog = {-1, -1};
  c.uname.clear();
  c.utoken.clear();
  c.loginrequest = -1;
  c.httprequest = {-1, -1, -1};
  c.rel = 0;
  if (!g.sv.gamejolt) return false;
  GamejoltClient& gj = *g.sv.gamejolt;
  // A scene or game restart keeps the run's link and its session, which
  // goes on being pinged; the launcher's account is taken at the first set-up.
  if (std::exchange(g.gamejolt_set_up, true)) return gj.session_opened();
  gj.setup(g.settings.get("GAMEJOLT_GAME_ID"), g.settings.get("GAMEJOLT_PRIVATE_KEY"),
           g.settings.get("GAMEJOLT_API_ROOT", GamejoltClient::kDefaultRoot));
  if (!gj.auto_login(g.launch)) return false;
  if (gj.launch_refused() && g.desktop()) g.sv.dialogs->message(kLaunchRefused);
  gj.open_session();
  return true;
}

void gamejolt_ping(Game& g) {
  if (g.sv.gamejolt) g.sv.gamejolt->ping_session("active");
}

void gamejolt_update(Game& g, GamejoltSession& c) {
  if (!g.sv.gamejolt) return;
  GamejoltClient& gj = *g.sv.gamejolt;
  if (g.desktop() && gj.logged_in() && c.rel == 0) {
    c.rel = 1;
    g.sv.dialogs->message(welcome(gj.user_name()));
  }
  if (!g.input.key_pressed("L")) return;
  // L works before a round on each platform, but on the round-end screen only on the desktop.
  if (g.s.start != 0 && !(g.desktop() && g.engine.exists<oLose>())) return;
  // Cleared on login and logout alike, so that the next linked account is welcomed again.
  c.rel = 0;
  if (c.asyncdialog[0] == -1 && !gj.logged_in()) {
    c.asyncdialog[0] = g.sv.dialogs->text_input(kUserPrompt, "");
  } else {
    g.sv.dialogs->message(kLoggedOut);
    gj.logout();
  }
}

bool gamejolt_reply(Game& g, GamejoltSession& c, const AsyncEvent& e) {
  if (!g.sv.gamejolt) return false;
  if (e.kind == AsyncEvent::Kind::Http) return on_http(g, c, e);
  on_dialog(g, c, e);
  return false;
}

void gamejolt_submit_score(Game& g) {
  if (!g.sv.gamejolt) return;
  const GameState& s = g.s;
  // Tables are numbered in a row from the base: with a base of 500, mode 2 goes to table 502.
  g.sv.gamejolt->add_score(g.settings.get_int("GAMEJOLT_TABLE_BASE", 0, 0, kIdLimit) + s.mode,
                           commas(s.scr) + " points", s.scr, "");
}

}  // namespace zl
