/*
 * Builds signed request URLs for Game Jolt, sends them over the HTTP client and turns each answer
 * into a status with an error or data text. Sending files a pending record under the transfer's
 * handle; once the transfer ends, its body is parsed and kept under that handle, and an event
 * carries the handle and status onward. Taking the event moves both records into the current
 * reply, which the query methods read. The order matters for a login: take the reply, ask for its
 * status, which links the account, and only then discard it.
 */
#include "platform/gamejolt_client.h"

#ifdef __EMSCRIPTEN__
// The page links libcrypto for this one digest: MD5's own one-call form keeps
// the rest of the library (every algorithm the EVP layer can reach) out of
// the download.
#define OPENSSL_API_COMPAT 0x10100000L
#include <openssl/md5.h>
#else
#include <openssl/evp.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/url.h"
#include "platform/utf8.h"

namespace zl {

namespace {
// Enough for any message the service writes; a box never gets a novel.
constexpr std::size_t kMaxError = 500;

// The limit counts bytes, not characters, so the cut can fall inside a multi-byte one.
std::string capped(std::string s) {
  if (s.size() > kMaxError) s.resize(kMaxError);
  return valid_utf8(s);  // a cut through a character too
}

// Shorter ones would mask ordinary words of a message.
constexpr std::size_t kMinSecret = 4;
constexpr const char* kMask = "[hidden]";

// "success" comes as the text "true"/"false", or now and then as a boolean.
int success_of(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "true") return 1;
    if (s == "false") return 0;
  }
  return -1;
}

// Nesting deeper than `limit`, found by one pass over the text (strings skipped).
bool too_deep(const std::string& body, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (in_string) {
      // Skips the escaped character, so that \" does not end the string and brackets after it are
      // not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 8 the ninth nested bracket stops the scan, before the parser builds a tree
      // from the text.
      if (++depth > limit) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Numbers come out in their JSON spelling; objects, arrays, booleans and null give an empty text.
std::string text_of(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return v.dump();
  return "";
}
}  // namespace

std::string md5_hex(const std::string& text) {
#ifdef __EMSCRIPTEN__
  unsigned char md[MD5_DIGEST_LENGTH];
  const unsigned int len = MD5_DIGEST_LENGTH;
  MD5(reinterpret_cast<const unsigned char*>(text.data()), text.size(), md);
#else
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A failed digest gives an empty text rather than a partial one.
  if (EVP_Digest(text.data(), text.size(), md, &len, EVP_md5(), nullptr) != 1) return "";
#endif
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // The high half of the byte goes first: 0x3f gives "3", then "f".
    out += hex[md[i] >> 4];
    out += hex[md[i] & 15];
  }
  return out;
}

void GamejoltClient::setup(std::string game_id, std::string private_key, std::string api_root) {
  game_id_ = std::move(game_id);
  key_ = std::move(private_key);
  root_ = api_root.empty() ? kDefaultRoot : std::move(api_root);
  // signed_url joins root and resource with nothing between them, so the slash has to be here. The
  // root cannot be empty at this point, which back() relies on.
  if (root_.back() != '/') root_ += '/';
}

bool GamejoltClient::auto_login(const std::vector<std::pair<std::string, std::string>>& launch) {
  // Without launch parameters the account stays as it is; with any, it is replaced, even by empty
  // texts.
  if (launch.empty()) return false;
  std::string name, token;
  for (const auto& [k, v] : launch) {
    if (k == "gjapi_username") name = v;
    if (k == "gjapi_token") token = v;
  }
  launch_refused_ = !can_be_credential(name) || !can_be_credential(token);
  // One bad half drops both, so a name is never linked with the token missing because of a
  // refusal.
  if (launch_refused_) name.clear(), token.clear();
  name_ = std::move(name);
  token_ = std::move(token);
  return true;
}

bool GamejoltClient::can_be_credential(const std::string& text) {
  if (text.size() > kMaxCredential) return false;
  // Read as unsigned, since bytes of UTF-8 characters from 0x80 up could otherwise be negative and
  // count as control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string GamejoltClient::masked(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    if (secret.size() < kMinSecret) continue;
    // A secret travels in a URL percent-encoded, so an echo may hold either form.
    for (const std::string& form : {secret, percent_encode(secret)}) {
      // The search goes on behind the inserted mask. A secret such as "hidden" would otherwise be
      // found inside the mask again and the loop would not end.
      for (std::size_t at = text.find(form); at != std::string::npos;
           at = text.find(form, at + std::char_traits<char>::length(kMask)))
        text.replace(at, form.size(), kMask);
    }
  }
  return text;
}

void GamejoltClient::logout() {
  name_.clear();
  token_.clear();
}

std::string GamejoltClient::signed_url(const std::string& resource, const Params& params) const {
  std::string url = root_ + resource;
  char sep = '?';
  for (const auto& [k, v] : params) {
    url += sep;
    url += k + "=" + percent_encode(v);
    sep = '&';
  }
  // The digest covers the full URL so far with the private key appended; the key itself does not
  // go into the URL. Any change to the parameters must come before this.
  const std::string signature = md5_hex(url + key_);
  // sep is still '?' when there were no parameters, and '&' after the first.
  return url + sep + "signature=" + signature;
}

bool GamejoltClient::has_game() const {
  // Both an empty id and one of zeros only, like "000", count as no game; "10" is one.
  return game_id_.find_first_not_of('0') != std::string::npos;
}

int GamejoltClient::send(const std::string& resource, Params params, Format f, Pending pending) {
  pending.format = f;
  // Without a game there is nobody to ask: each call fails quietly, unsent.
  if (!has_game()) {
    // The refused call still gets a handle and a pending record, so its reply can be taken like
    // any other. It does not enter the request log.
    const int handle = http_.refuse();
    pending_[handle] = std::move(pending);
    return handle;
  }
  Params all{{"game_id", game_id_}};
  all.insert(all.end(), params.begin(), params.end());
  all.emplace_back("format", f == Format::Dump ? "dump" : "json");
  pending.format = f;
  const std::string url = signed_url(resource, all);
  // The signature is the last parameter and its hex digits hold no '=', so the last '=' marks
  // where it starts.
  pending.signature = url.substr(url.rfind('=') + 1);
  const int handle = http_.get(url);
  pending_[handle] = std::move(pending);
  LoggedRequest entry{handle, resource, {}, false, 0};
  // The token is left out while copying, so the log never holds it.
  for (const auto& kv : all)
    if (kv.first != "user_token") entry.params.push_back(kv);
  // Must come before the push: the present size is the index the entry will get.
  log_index_[handle] = log_.size();
  log_.push_back(std::move(entry));
  return handle;
}

// The name and token wait in the pending record; the linked account stays unchanged until
// reply_status sees a success.
int GamejoltClient::login(const std::string& name, const std::string& token) {
  return send("users/auth/", {{"username", name}, {"user_token", token}}, Format::Json,
              {Format::Json, true, name, token, ""});
}

int GamejoltClient::open_session() {
  // Set as the request is made, whatever reply comes later.
  session_opened_ = true;
  return send("sessions/open/", user());
}

int GamejoltClient::ping_session(const std::string& status) {
  Params p = user();
  p.emplace_back("status", status);
  return send("sessions/ping/", p);
}

int GamejoltClient::award_trophy(long trophy_id) {
  Params p = user();
  p.emplace_back("trophy_id", std::to_string(trophy_id));
  return send("trophies/add-achieved/", p);
}

int GamejoltClient::add_score(long table_id, const std::string& score, std::int64_t sort,
                              const std::string& extra) {
  Params p = user();
  p.insert(p.end(), {{"table_id", std::to_string(table_id)},
                     {"score", score},
                     {"sort", std::to_string(sort)},
                     {"extra_data", extra}});
  return send("scores/add/", p);
}

int GamejoltClient::read_user_data(const std::string& key) {
  Params p = user();
  p.emplace_back("key", key);
  // The dump format puts the result on the first line and the stored text after it, so the text
  // needs no JSON decoding.
  return send("data-store/", p, Format::Dump, {});
}

int GamejoltClient::set_user_data(const std::string& key, const std::string& data) {
  Params p = user();
  p.insert(p.end(), {{"key", key}, {"data", data}});
  return send("data-store/set/", p);
}

int GamejoltClient::update_user_data(const std::string& key, const std::string& value,
                                     const std::string& operation) {
  Params p = user();
  p.insert(p.end(), {{"key", key}, {"value", value}, {"operation", operation}});
  return send("data-store/update/", p);
}

GamejoltClient::Reply GamejoltClient::parse_reply(Format f, int http_status,
                                                  const std::string& body) {
  Reply r;
  // A transfer that failed has no body to read; its negative status is passed on.
  if (http_status < 0) {
    r.status = http_status;
    return r;
  }
  const bool ok_http = http_status >= 200 && http_status < 300;
  if (f == Format::Dump) {
    // Without a line break the whole body is the head and the rest is empty. "SUCCESS\r\nabc"
    // gives the head "SUCCESS" and the data "abc".
    const std::size_t nl = body.find('\n');
    std::string head = body.substr(0, nl);
    if (!head.empty() && head.back() == '\r') head.pop_back();
    const std::string rest = nl == std::string::npos ? "" : body.substr(nl + 1);
    // Success needs a 2xx status as well, while a failure is accepted with any, so that its
    // message is kept. "SUCCESS" with status 500 leaves status at -1.
    if (head == "SUCCESS" && ok_http) {
      r.status = 1;
      r.data = rest;
    } else if (head == "FAILURE") {
      r.status = 0;
      std::string msg = rest;
      while (!msg.empty() && (msg.back() == '\n' || msg.back() == '\r')) msg.pop_back();
      r.error = capped(std::move(msg));
    }
    return r;
  }
  if (too_deep(body, kMaxDepth)) return r;
  // Parses without exceptions: malformed text yields a discarded value, which is not an object and
  // so ends as no usable reply.
  const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
  if (!j.is_object() || !j.contains("response") || !j["response"].is_object()) return r;
  const nlohmann::json& resp = j["response"];
  const int success = resp.contains("success") ? success_of(resp["success"]) : -1;
  if (success == 1 && ok_http) {
    r.status = 1;
    if (resp.contains("data")) r.data = text_of(resp["data"]);
  } else if (success == 0) {
    r.status = 0;
    if (resp.contains("message")) r.error = capped(text_of(resp["message"]));
  }
  return r;
}

AsyncEvent GamejoltClient::reply_event(int handle, int http_status, const std::string& body) {
  auto it = pending_.find(handle);
  const Format f = it == pending_.end() ? Format::Json : it->second.format;
  Reply r = parse_reply(f, http_status, body);
  // An echoing server must not put a secret on screen or into the dump.
  std::vector<std::string> secrets{key_, token_};
  // The token of a login under way is not in token_ yet, so it comes from the pending record,
  // which stays in place for take_reply.
  if (it != pending_.end()) secrets.insert(secrets.end(), {it->second.token, it->second.signature});
  r.error = masked(std::move(r.error), secrets);
  // Read before r is moved into parsed_.
  const int status = r.status;
  parsed_[handle] = std::move(r);
  if (auto li = log_index_.find(handle); li != log_index_.end()) {
    log_[li->second].answered = true;
    log_[li->second].status = status;
    answers_.push_back(li->second);
    // A handle leaves the index once answered, so a second reply under it does not add to the
    // answer order.
    log_index_.erase(li);
  }
  return {AsyncEvent::Kind::Http, handle, false, "", status};
}

void GamejoltClient::take_reply(const AsyncEvent& e) {
  // Starts empty, so nothing of the previous reply shows through when a record is not found.
  current_ = {};
  current_.handle = e.handle;
  if (auto it = pending_.find(e.handle); it != pending_.end()) {
    current_.request = std::move(it->second);
    pending_.erase(it);
  }
  if (auto it = parsed_.find(e.handle); it != parsed_.end()) {
    current_.reply = std::move(it->second);
    parsed_.erase(it);
  } else {
    // Not one this client handed over: only its status is known.
    current_.reply.status = e.status < 0 ? e.status : -1;
  }
}

int GamejoltClient::reply_status() {
  // Once the reply is discarded, its status is -1 and no account is linked by asking.
  if (current_.reply.status == 1 && current_.request.login) {
    name_ = current_.request.name;
    token_ = current_.request.token;
  }
  return current_.reply.status;
}

// The reply is parsed and stored before its event is posted, so whoever receives the event can
// take it at once.
void poll_gamejolt(HttpClient& http, GamejoltClient& client,
                   const std::function<void(const AsyncEvent&)>& post) {
  http.poll([&](int handle, int status, const std::string& body) {
    post(client.reply_event(handle, status, body));
  });
}

}  // namespace zl
