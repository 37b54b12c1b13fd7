/*
 * Answers signed HTTP requests on a loopback port from in-memory state, so that tests can run a
 * client against a service with known contents. The constructor starts a thread that accepts
 * connections one after another; each request passes the URL, signature and game id checks in
 * handle before route reads or changes the stored users, sessions, trophies, scores and items.
 * Whatever the outcome, the request goes into a log before its reply is sent. Tests fill and read
 * the same state from their own thread, so the mutex guards it, and route relies on its caller
 * holding that mutex. The settle function drives the game's frames until its requests are done.
 */
#include "fake_gamejolt.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/gamejolt_client.h"
#include "test_game.h"
#include "world/game.h"

namespace zl::test {

namespace {

// Tests compare the text shown to the player with this one word for word.
constexpr const char* kBadCredentials =
    "No such user with the credentials passed in could be found.";
constexpr const char* kNoSession = "Could not find an open session. You must open a new one.";

// Gives lower-case hex, high half of each byte first, so 0x9f becomes "9f". The comparison in
// handle is exact, which means a signature in upper case is refused.
std::string digest_hex(const std::string& text, const EVP_MD* md) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), out, &len, md, nullptr);
  std::string hex;
  static constexpr char digits[] = "0123456789abcdef";
  for (unsigned int i = 0; i < len; ++i) {
    hex += digits[out[i] >> 4];
    hex += digits[out[i] & 15];
  }
  return hex;
}

// The length comes back separately, so a decoded zero byte does not cut the value short. A plus
// sign stays a plus sign; only %20 gives a space.
std::string unescape(const std::string& s) {
  int len = 0;
  char* out = curl_easy_unescape(nullptr, s.c_str(), static_cast<int>(s.size()), &len);
  if (!out) return "";
  std::string r(out, static_cast<std::size_t>(len));
  curl_free(out);
  return r;
}

// What a careful client sends: unreserved characters and %XX escapes only.
bool encoded(const std::string& raw) {
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') continue;
    // Both digits must lie inside the string, so "%4" at the end is refused.
    if (c == '%' && i + 2 < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(raw[i + 2]))) {
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

// The whole text must be a finite number: "12abc", "nan" and "1e999" are refused. The empty string
// needs its own test, because strtod would stop at its terminator and look successful. The output
// may be written even when the result is false.
bool numeric(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Whole numbers print without a decimal point, so 1 + 1 is stored as "2". The bound keeps the cast
// within long long; from 1e15 on, the stream prints at most 15 significant digits and may use an
// exponent.
std::string number_text(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream o;
  o.precision(15);
  o << v;
  return o.str();
}

// A missing parameter and an empty one look the same to every check in route.
std::string get(const std::map<std::string, std::string>& p, const std::string& k) {
  auto it = p.find(k);
  return it == p.end() ? "" : it->second;
}

}  // namespace

FakeGamejolt::FakeGamejolt(std::string game_id, std::string private_key)
    : game_id_(std::move(game_id)), key_(std::move(private_key)) {
  now_ = [] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;  // any free port
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 16) != 0)
    throw std::runtime_error("fake Game Jolt: cannot listen on 127.0.0.1");
  // The kernel picks the port during bind, so it can only be read back afterwards.
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last: the thread uses the descriptor and the clock set above.
  thread_ = std::thread([this] { serve(); });
}

FakeGamejolt::~FakeGamejolt() {
  // The thread sees the flag after its current request or poll. Joining before closing keeps serve
  // from polling a descriptor that is already closed.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string FakeGamejolt::root() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/api/game/v1_2/";
}

void FakeGamejolt::configure(Game& g) const {
  g.settings.set("GAMEJOLT_API_ROOT", root());
  g.settings.set("GAMEJOLT_GAME_ID", game_id_);
  g.settings.set("GAMEJOLT_PRIVATE_KEY", key_);
}

// Replaces only the body. The request is still checked, routed and logged, its effects on the
// stored state remain, and the HTTP status is the routed one.
void FakeGamejolt::set_body(const std::string& resource, std::string body) {
  std::lock_guard lock(mu_);
  bodies_[resource] = std::move(body);
}

void FakeGamejolt::add_user(const std::string& name, const std::string& token) {
  std::lock_guard lock(mu_);
  users_[name] = token;
}

void FakeGamejolt::add_trophy(long id) {
  std::lock_guard lock(mu_);
  trophy_ids_.insert(id);
}

// The clock is called on the server thread with the mutex held, so it must not call back into this
// object: the mutex is not recursive and would deadlock.
void FakeGamejolt::set_clock(std::function<double()> now) {
  std::lock_guard lock(mu_);
  now_ = std::move(now);
}

std::vector<FakeGamejolt::Request> FakeGamejolt::requests() const {
  std::lock_guard lock(mu_);
  return log_;
}

// Filters the copy made by the other overload and takes no lock of its own, since that overload
// already locks. Requests refused before their signature was looked at have an empty resource and
// are not found by name.
std::vector<FakeGamejolt::Request> FakeGamejolt::requests(const std::string& resource) const {
  std::vector<Request> out;
  for (Request& r : requests())
    if (r.resource == resource) out.push_back(std::move(r));
  return out;
}

std::vector<FakeGamejolt::Score> FakeGamejolt::scores() const {
  std::lock_guard lock(mu_);
  return scores_;
}

std::optional<std::string> FakeGamejolt::user_data(const std::string& user,
                                                   const std::string& key) const {
  std::lock_guard lock(mu_);
  auto u = user_store_.find(user);
  if (u == user_store_.end()) return std::nullopt;
  auto it = u->second.find(key);
  if (it == u->second.end()) return std::nullopt;
  return it->second;
}

std::set<long> FakeGamejolt::trophies(const std::string& user) const {
  std::lock_guard lock(mu_);
  auto it = achieved_.find(user);
  return it == achieved_.end() ? std::set<long>{} : it->second;
}

// One request per connection; the client's curl reads until we close.
void FakeGamejolt::serve() {
  while (!stop_) {
    pollfd pfd{listen_fd_, POLLIN, 0};
    // The short timeout bounds how long the destructor waits for an idle server.
    if (::poll(&pfd, 1, 20) <= 0) continue;
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string in;
    char buf[4096];
    // Reads up to the blank line that ends the headers; no body is expected, as only GET is
    // served. The size cap and the two-second silence limit keep one bad client from holding the
    // thread for good.
    while (in.find("\r\n\r\n") == std::string::npos && in.size() < 65536) {
      pollfd cp{fd, POLLIN, 0};
      if (::poll(&cp, 1, 2000) <= 0) break;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      in.append(buf, static_cast<std::size_t>(n));
    }
    std::string response;
    std::istringstream req(in);
    std::string method, target, version, line, host;
    req >> method >> target >> version;
    std::getline(req, line);
    // getline removes only the line feed, so the blank line arrives as a lone carriage return.
    while (std::getline(req, line) && line != "\r") {
      if (line.rfind("Host:", 0) == 0 || line.rfind("host:", 0) == 0) {
        host = line.substr(5);
        host.erase(0, host.find_first_not_of(' '));
        if (!host.empty() && host.back() == '\r') host.pop_back();
      }
    }
    if (method == "GET") {
      response = handle(target, host);
    } else {
      response =
          "HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    for (std::size_t sent = 0; sent < response.size();) {
      // A send may take only part of the response, hence the loop. MSG_NOSIGNAL turns a client
      // that hung up into an error return instead of a signal that would end the test program.
      const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
}

// The first check that fails decides the answer. A missing or wrong signature and a wrong game id
// keep the defaults of Answer, HTTP 200 with success false, as the error travels in the body.
std::string FakeGamejolt::handle(const std::string& target, const std::string& host) {
  Request r;
  r.target = target;
  Answer a;
  std::string format = "json";
  const std::string prefix = "/api/game/v1_2/";
  const std::size_t q = target.find('?');
  const std::string path = target.substr(0, q);
  const std::string query = q == std::string::npos ? "" : target.substr(q + 1);

  // The signature has to be the last parameter; it covers everything before it.
  std::size_t sig_at = std::string::npos;
  // Both marks are 11 characters long, which is the offset used below to reach the value.
  for (const char* mark : {"&signature=", "?signature="})
    if (std::size_t at = target.rfind(mark); at != std::string::npos) sig_at = at;
  std::string signature;
  if (sig_at != std::string::npos) signature = target.substr(sig_at + 11);

  bool well_formed = true;
  // Splits the query at each ampersand. A piece without an equals sign becomes a name with an
  // empty value, and a repeated name keeps its last value.
  for (std::size_t start = 0; start < query.size();) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const std::size_t eq = pair.find('=');
    const std::string raw = eq == std::string::npos ? "" : pair.substr(eq + 1);
    if (!encoded(raw)) well_formed = false;
    r.params[unescape(pair.substr(0, eq))] = unescape(raw);
    start = end + 1;
  }
  if (r.params.count("format")) format = r.params["format"];

  if (path.rfind(prefix, 0) != 0) {
    a = {404, false, "Unknown fatal error occurred.", ""};
  } else if (!well_formed) {
    a = {400, false, "A value was not percent-encoded.", ""};
  } else if (signature.empty()) {
    a.message = "You must enter a signature with your request.";
  } else {
    r.resource = path.substr(prefix.size());
    // The request line carries only the path and query, so the signed URL is put together again
    // from the Host header. The key is appended for the digest and is not part of the request.
    const std::string signed_part = "http://" + host + target.substr(0, sig_at);
    // A separator inside the value means another parameter followed the signature, which is
    // refused. Either digest, MD5 or SHA-1, is accepted.
    const bool ok = signature.find_first_of("&=?") == std::string::npos &&
                    (signature == digest_hex(signed_part + key_, EVP_md5()) ||
                     signature == digest_hex(signed_part + key_, EVP_sha1()));
    if (!ok) {
      a.message = "The signature you entered for the request is invalid.";
    } else if (get(r.params, "game_id") != game_id_) {
      a.message = "The game ID you passed in does not point to a valid game.";
    } else {
      std::lock_guard lock(mu_);
      a = route(r.resource, r.params);
    }
  }
  r.success = a.success;
  r.message = a.message;
  {
    // Logged before the response goes out, so a client that has its answer can already be found in
    // requests().
    std::lock_guard lock(mu_);
    log_.push_back(r);
  }

  std::string body;
  if (format == "dump") {
    body = a.success ? "SUCCESS\r\n" + a.data : "FAILURE\r\n" + a.message;
  } else {
    nlohmann::json resp = {{"success", a.success ? "true" : "false"}};
    if (!a.success) resp["message"] = a.message;
    // Empty data is left out, so a plain success carries no data field.
    if (a.success && !a.data.empty()) resp["data"] = a.data;
    body = nlohmann::json{{"response", resp}}.dump();
  }
  {
    std::lock_guard lock(mu_);
    if (auto it = bodies_.find(r.resource); it != bodies_.end()) body = it->second;
  }
  return "HTTP/1.1 " + std::to_string(a.http) + (a.http == 200 ? " OK" : " Error") +
         "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Reads the users without locking; route calls it under the mutex. An empty name fails even if
// such a user was added.
bool FakeGamejolt::credentials(const std::map<std::string, std::string>& p) const {
  const std::string name = get(p, "username");
  auto it = users_.find(name);
  return !name.empty() && it != users_.end() && it->second == get(p, "user_token");
}

// Needs the mutex held. Refusals by the service still answer HTTP 200; only an unknown resource
// gives 404.
FakeGamejolt::Answer FakeGamejolt::route(const std::string& res,
                                         std::map<std::string, std::string>& p) {
  const auto ok = [](std::string data = "") { return Answer{200, true, "", std::move(data)}; };
  const auto fail = [](std::string msg) { return Answer{200, false, std::move(msg), ""}; };
  const std::string name = get(p, "username");
  const double now = now_();

  if (res == "users/auth/") return credentials(p) ? ok() : fail(kBadCredentials);
  if (res == "sessions/open/") {
    if (!credentials(p)) return fail(kBadCredentials);
    sessions_[name] = now;
    return ok();
  }
  if (res == "sessions/ping/") {
    if (!credentials(p)) return fail(kBadCredentials);
    auto it = sessions_.find(name);
    // With a last ping at 100, one at 220 still counts and one at 221 finds the session closed.
    // Only an accepted ping moves the time forward.
    if (it == sessions_.end() || now - it->second > 120) return fail(kNoSession);
    const std::string status = get(p, "status");
    if (!status.empty() && status != "active" && status != "idle") return fail(kNoSession);
    it->second = now;
    return ok();
  }
  if (res == "trophies/add-achieved/") {
    if (!credentials(p)) return fail(kBadCredentials);
    double id = 0;
    if (!numeric(get(p, "trophy_id"), id) || !trophy_ids_.count(static_cast<long>(id)))
      return fail("Incorrect trophy ID.");
    // insert reports false when the trophy was already there, which is how a repeat is told from a
    // first award.
    if (!achieved_[name].insert(static_cast<long>(id)).second)
      return fail("The user already has this trophy.");
    return ok();
  }
  if (res == "scores/add/") {
    double sort = 0;
    if (get(p, "score").empty()) return fail("You must enter a score.");
    // The sort value must be numeric but is stored as the text that was sent.
    if (!numeric(get(p, "sort"), sort))
      return fail("You must enter a sort value for this score, and it must be numeric.");
    if (!name.empty()) {
      if (!credentials(p)) return fail(kBadCredentials);
    } else if (!get(p, "guest").empty()) {
      return fail("Guests are not allowed to enter scores for this game.");
    } else {
      return fail("You must pass in a user/guest for this score.");
    }
    scores_.push_back(
        {get(p, "table_id"), get(p, "score"), get(p, "sort"), get(p, "extra_data"), name});
    return ok();
  }
  if (res.rfind("data-store/", 0) == 0) {
    const std::string key = get(p, "key");
    if (key.empty())
      return fail("You must enter the key for the item you would like to retrieve data for.");
    if (!name.empty() && !credentials(p)) return fail(kBadCredentials);
    // The first access creates an empty store for the user; user_data still reports nothing for
    // it.
    auto& store = name.empty() ? global_store_ : user_store_[name];
    auto it = store.find(key);
    if (res == "data-store/")
      return it == store.end() ? fail("No item with that key could be found.") : ok(it->second);
    if (res == "data-store/set/") {
      if (get(p, "data").empty()) return fail("You must enter data with the request.");
      store[key] = get(p, "data");
      return ok();
    }
    if (res == "data-store/update/") {
      if (it == store.end()) return fail("There is no item with the key passed in: " + key);
      const std::string op = get(p, "operation");
      const std::string value = get(p, "value");
      if (op.empty()) return fail("You must enter an operation with the request.");
      static const std::set<std::string> ops = {"add",    "subtract", "multiply",
                                                "divide", "append",   "prepend"};
      if (!ops.count(op))
        return fail("Operation must be add, subtract, multiply, divide, append or prepend.");
      if (value.empty()) return fail("You must enter an value with the request.");
      // Text operations come before the numeric checks, so they work on any stored value.
      if (op == "append" || op == "prepend") {
        it->second = op == "append" ? it->second + value : value + it->second;
        return ok(it->second);
      }
      double have = 0, v = 0;
      if (!numeric(it->second, have))
        return fail(
            "Mathematical operations require the pre-existing data stored to also be "
            "numeric.");
      if (!numeric(value, v)) return fail("Value must be numeric if operation is mathematical.");
      if (op == "divide" && v == 0)
        return fail(
            "GAME JOLT STOP: 0x00000019 (0x00000000, 0xC00E0FF0, 0xFFFFEFD4, 0xC0000000) "
            "UNIVERSAL_COLLAPSE");
      const double result = op == "add"        ? have + v
                            : op == "subtract" ? have - v
                            : op == "multiply" ? have * v
                                               : have / v;
      it->second = number_text(result);
      return ok(it->second);
    }
  }
  // Also reached by data-store paths not handled above, once they have passed the key and account
  // checks.
  return Answer{404, false, "Unknown fatal error occurred.", ""};
}

// A frame after each wait lets the game handle the reply, and that may start the next request, as
// a login does with its session. Pending is therefore tested again after the frame. The deadline
// is looked at once per turn, so the call can run slightly over it.
bool settle(TestGame& t, int max_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  t.run(1);
  while (t.http.pending() > 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    t.http.wait(10);
    t.run(1);
  }
  return true;
}

}  // namespace zl::test
