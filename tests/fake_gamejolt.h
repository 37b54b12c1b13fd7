#pragma once
// A strict stand-in for Game Jolt's game API on 127.0.0.1: a loopback HTTP
// server on its own thread that checks every signature, keeps users, sessions,
// trophies, scores and data stores, and answers with the service's own texts.
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zl {
struct Game;
}

namespace zl::test {

struct TestGame;

class FakeGamejolt {
 public:
  struct Request {
    std::string resource;                       // the path after the API root, e.g. "users/auth/"
    std::string target;                         // the request target exactly as received
    std::map<std::string, std::string> params;  // decoded
    bool success = false;
    std::string message;  // the error text answered
  };
  struct Score {
    std::string table_id, score, sort, extra_data, username;
  };

  FakeGamejolt(std::string game_id, std::string private_key);
  ~FakeGamejolt();
  FakeGamejolt(const FakeGamejolt&) = delete;
  FakeGamejolt& operator=(const FakeGamejolt&) = delete;

  std::string root() const;
  // Points a game's settings at this server, with its id and key.
  void configure(Game& g) const;

  void add_user(const std::string& name, const std::string& token);
  void add_trophy(long id);
  // Answers every request for the resource with this body instead (benchmarks).
  void set_body(const std::string& resource, std::string body);
  // Seconds; sessions close 120 s after their last ping.
  void set_clock(std::function<double()> now);

  std::vector<Request> requests() const;
  std::vector<Request> requests(const std::string& resource) const;
  std::vector<Score> scores() const;
  std::optional<std::string> user_data(const std::string& user, const std::string& key) const;
  std::set<long> trophies(const std::string& user) const;

 private:
  struct Answer {
    int http = 200;
    bool success = false;
    std::string message, data;
  };
  void serve();
  std::string handle(const std::string& target, const std::string& host);
  Answer route(const std::string& resource, std::map<std::string, std::string>& p);
  bool credentials(const std::map<std::string, std::string>& p) const;

  std::string game_id_, key_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;

  mutable std::mutex mu_;
  std::function<double()> now_;
  std::map<std::string, std::string> users_;  // name -> token
  std::map<std::string, double> sessions_;    // name -> last ping
  std::set<long> trophy_ids_;
  std::map<std::string, std::set<long>> achieved_;
  std::map<std::string, std::map<std::string, std::string>> user_store_;
  std::map<std::string, std::string> global_store_;
  std::vector<Score> scores_;
  std::vector<Request> log_;
  std::map<std::string, std::string> bodies_;
};

// Runs frames until every request has been answered and its reply handled, for
// at most max_ms of wall time; false when that ran out.
bool settle(TestGame& t, int max_ms = 30000);

}  // namespace zl::test
