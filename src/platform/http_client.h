#pragma once
// Non-blocking HTTP GETs on libcurl's multi interface. The game has one thread:
// get() starts a transfer and returns at once, poll() once a frame moves every
// transfer on and hands over the finished ones.
#include <functional>
#include <map>
#include <string>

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
  // still gets one and finishes, failed, at the next poll.
  int get(const std::string& url);
  void poll(const Done& done);
  // Transfers not yet handed over by poll().
  int pending() const { return static_cast<int>(transfers_.size() + failed_.size()); }
  // Sleeps until a transfer has something to do, at most ms milliseconds.
  void wait(int ms);

  // Limits, so a dead or slow server never holds a request for long.
  static constexpr long kConnectTimeoutMs = 5000;
  static constexpr long kTotalTimeoutMs = 15000;
  static constexpr std::size_t kMaxBody = 1 << 20;

 private:
  struct Transfer {
    int handle;
    std::string body;
    bool too_big = false;
  };
  static std::size_t write_cb(char* data, std::size_t size, std::size_t n, void* user);

  void* multi_ = nullptr;                // CURLM*
  std::map<void*, Transfer> transfers_;  // by CURL*
  std::map<int, int> failed_;            // handle -> negative status
  int next_ = 1;
};

}  // namespace zl
