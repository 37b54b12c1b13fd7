#pragma once
// Non-blocking HTTP GETs on libcurl's multi interface, run on a thread of
// their own so that connecting, TLS and the certificate store never cost the
// game's frame. The game itself stays on one thread: get() queues a transfer
// and returns at once, poll() once a frame hands over the finished ones.
// In the browser the same interface runs on its fetch (web/http_client_fetch.cpp).
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zl {

class HttpClient {
 public:
  // status: the HTTP status, or negative when no reply came (the curl code, negated).
  using Done = std::function<void(int handle, int status, std::string body)>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // A handle (from 1 up) for the transfer; a transfer that cannot even start
  // still gets one and finishes, failed, at a later poll.
  int get(const std::string& url);
  // A handle for a transfer that is never started: it finishes, failed with no
  // reply, at the next poll.
  int refuse();
  // Hands over the transfers finished so far, in the order they were started.
  void poll(const Done& done);
  // Transfers not yet handed over by poll().
  int pending() const;
  // Sleeps until a transfer finishes, at most ms milliseconds.
  void wait(int ms);
  // Sleeps until no transfer is still running, at most ms milliseconds; true
  // when none is. Finished ones wait for the next poll.
  bool finish_all(int ms);

  // Limits, so a dead or slow server never holds a request for long.
  static constexpr long kConnectTimeoutMs = 5000;
  static constexpr long kTotalTimeoutMs = 15000;
  // The API's replies are a few hundred bytes; anything near this is not one.
  static constexpr std::size_t kMaxBody = 64 * 1024;

 private:
  struct Finished {
    int handle, status;
    std::string body;
  };
  struct Transfer {
    int handle;
    std::string body;
    bool too_big = false;
  };
  static std::size_t write_cb(char* data, std::size_t size, std::size_t n, void* user);
  void run();

  mutable std::mutex mu_;
  std::condition_variable finished_cv_;
  std::deque<std::pair<int, std::string>> queued_;  // handle, url
  std::vector<Finished> finished_;
  int running_ = 0;  // queued or on the wire
  bool stop_ = false;
  int next_ = 1;
  void* multi_ = nullptr;  // CURLM*, used by the worker only (and wakeup)
  std::thread worker_;
};

}  // namespace zl
