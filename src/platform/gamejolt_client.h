#pragma once
// A client for Game Jolt's game API (v1): signed GET requests over HttpClient,
// the linked account, and the reply the controller is looking at.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/async_event.h"
#include "platform/http_client.h"

namespace zl {

// Lower-case hex MD5 of a text.
std::string md5_hex(const std::string& text);

class GamejoltClient {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;
  enum class Format { Json, Dump };
  struct Reply {
    int status = -1;  // 1 success, 0 failure, negative: no usable reply
    std::string error, data;
  };
  // A request as the harness shows it: no signature, no user token.
  struct LoggedRequest {
    int handle = -1;
    std::string resource;
    Params params;
    bool answered = false;
    int status = 0;  // the reply status once answered
  };
  static constexpr const char* kDefaultRoot = "https://api.gamejolt.com/api/game/v1_2/";
  // Longer than this, a user name or token cannot be an account's.
  static constexpr std::size_t kMaxCredential = 1000;
  // Deeper JSON than this is no reply of the API's.
  static constexpr int kMaxDepth = 8;

  explicit GamejoltClient(HttpClient& http) : http_(http) {}

  // The private key is kept only to sign; nothing reads it back.
  void setup(std::string game_id, std::string private_key, std::string api_root = kDefaultRoot);
  // True when any launch parameter was given; gjapi_username and gjapi_token
  // become the linked account as they are, without asking the service, unless
  // one of them cannot be a credential (launch_refused() then tells).
  bool auto_login(const std::vector<std::pair<std::string, std::string>>& launch);
  bool launch_refused() const { return launch_refused_; }
  // A user name or token as typed or passed can be one: at most
  // kMaxCredential bytes and no control characters. Nothing else is judged.
  static bool can_be_credential(const std::string& text);
  // A session was opened in this run: its pings go on for the rest of it.
  bool session_opened() const { return session_opened_; }

  int login(const std::string& name, const std::string& token);
  bool logged_in() const { return !name_.empty(); }
  // A game id is set (not empty, not 0): without one no request is ever sent.
  bool has_game() const;
  const std::string& user_name() const { return name_; }
  void logout();

  int open_session();
  int ping_session(const std::string& status);
  int award_trophy(long trophy_id);
  int add_score(long table_id, const std::string& score, std::int64_t sort,
                const std::string& extra);
  int read_user_data(const std::string& key);
  int set_user_data(const std::string& key, const std::string& data);
  int update_user_data(const std::string& key, const std::string& value,
                       const std::string& operation);

  // A finished transfer as the Http event the controller gets; its body is
  // parsed here, once, and kept until the controller takes the reply.
  AsyncEvent reply_event(int handle, int http_status, const std::string& body);

  // The reply being handled: take it, ask about it, discard it.
  void take_reply(const AsyncEvent& e);
  int reply_handle() const { return current_.handle; }
  // A successful login reply links its account when its status is asked.
  int reply_status();
  const std::string& reply_error() const { return current_.reply.error; }
  const std::string& reply_data() const { return current_.reply.data; }
  void discard_reply() { current_ = {}; }

  // The request URL: root + resource + encoded query, signed last.
  std::string signed_url(const std::string& resource, const Params& params) const;
  // Replies are untrusted: anything unexpected is "no usable reply"; texts
  // come out as UTF-8.
  static Reply parse_reply(Format f, int http_status, const std::string& body);
  // A text with every secret it may echo (the private key, a user token, a
  // request's signature, as sent or percent-encoded) masked.
  static std::string masked(std::string text, const std::vector<std::string>& secrets);

  // Every request sent so far, and the indexes into it in the order replies came.
  const std::vector<LoggedRequest>& request_log() const { return log_; }
  const std::vector<std::size_t>& answer_order() const { return answers_; }

 private:
  struct Pending {
    Format format = Format::Json;
    bool login = false;
    std::string name, token;  // of a login, linked on success
    std::string signature;    // never shown, even when a server echoes it
  };
  struct Current {
    int handle = -1;
    Pending request;
    Reply reply;
  };
  int send(const std::string& resource, Params params, Format f, Pending pending);
  int send(const std::string& resource, Params params) {
    return send(resource, std::move(params), Format::Json, Pending{});
  }
  Params user() const { return {{"username", name_}, {"user_token", token_}}; }

  HttpClient& http_;
  std::string game_id_, key_, root_ = kDefaultRoot;
  std::string name_, token_;
  bool launch_refused_ = false, session_opened_ = false;
  std::map<int, Pending> pending_;
  std::map<int, Reply> parsed_;  // replies handed over, not yet taken
  Current current_;
  std::vector<LoggedRequest> log_;
  std::map<int, std::size_t> log_index_;  // handle -> index into log_
  std::vector<std::size_t> answers_;
};

// Polls the transfers and hands each finished one on as an Http event.
void poll_gamejolt(HttpClient& http, GamejoltClient& client,
                   const std::function<void(const AsyncEvent&)>& post);

}  // namespace zl
