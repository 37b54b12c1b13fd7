/*
 * Carries out HTTP GETs in three stages: get() queues a url, the worker in run() transfers it, and
 * poll() passes the result to a callback on the caller's thread. The two queues, running_ and
 * stop_ are shared between the threads and guarded by mu_, while the Transfer records belong to
 * the worker alone.
 */
#include "platform/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

namespace zl {

namespace {
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
CURLM* as_multi(void* p) {
  return static_cast<CURLM*>(p);
}
// The certificate store is read once and kept for the whole run.
constexpr long kCaCacheSeconds = 24 * 60 * 60;
}  // namespace

HttpClient::HttpClient() {
  // libcurl's global set-up has to come first, and multi_ has to be set before the thread starts,
  // because run() reads it without a lock.
  global_init();
  multi_ = curl_multi_init();
  if (multi_) worker_ = std::thread([this] { run(); });
}

// stop_ is set before the wakeup, or the worker could wake, see it unset and sleep again for up to
// a second. The multi handle is freed only after the join, since run() uses it to the end.
// Transfers still running are dropped without a result.
HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
  }
  if (multi_) curl_multi_wakeup(as_multi(multi_));
  if (worker_.joinable()) worker_.join();
  if (multi_) curl_multi_cleanup(as_multi(multi_));
}

std::size_t HttpClient::write_cb(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t len = size * n;
  // A return value other than len makes libcurl end the transfer with CURLE_WRITE_ERROR (23), so
  // poll() reports -23. A body of exactly kMaxBody bytes still passes.
  if (t->body.size() + len > kMaxBody) {
    t->too_big = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, len);
  return len;
}

int HttpClient::get(const std::string& url) {
  std::lock_guard lock(mu_);
  const int handle = next_++;
  if (!multi_) {
    finished_.push_back({handle, -CURLE_FAILED_INIT, ""});
    return handle;
  }
  queued_.emplace_back(handle, url);
  // Counted under the same lock as the queueing, so pending() never misses it. The worker takes it
  // off again when it files the result, even for a transfer that failed to start.
  ++running_;
  curl_multi_wakeup(as_multi(multi_));
  return handle;
}

int HttpClient::refuse() {
  std::lock_guard lock(mu_);
  const int handle = next_++;
  finished_.push_back({handle, -CURLE_FAILED_INIT, ""});
  return handle;
}

// The worker: starts queued transfers, moves them on, and files finished ones.
// One multi handle keeps connections alive between requests.
void HttpClient::run() {
  CURLM* multi = as_multi(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  for (;;) {
    std::deque<std::pair<int, std::string>> start;
    {
      std::lock_guard lock(mu_);
      if (stop_) break;
      start.swap(queued_);
    }
    std::vector<Finished> failed;
    for (auto& [handle, url] : start) {
      CURL* easy = curl_easy_init();
      if (!easy) {
        failed.push_back({handle, -CURLE_FAILED_INIT, ""});
        continue;
      }
      // libcurl keeps the raw pointer given as CURLOPT_WRITEDATA, so the Transfer lives on the
      // heap, where its address stays the same when the map takes it over.
      auto t = std::make_unique<Transfer>();
      t->handle = handle;
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
      curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zindaloo");
      curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::write_cb);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
      if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        failed.push_back({handle, -CURLE_FAILED_INIT, ""});
        continue;
      }
      transfers[easy] = std::move(t);
    }
    int still = 0;
    curl_multi_perform(multi, &still);
    std::vector<Finished> done = std::move(failed);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      auto it = transfers.find(easy);
      if (it == transfers.end()) continue;
      // A failed transfer reports its curl code negated, for example a timeout (28) as -28. The
      // result is read before curl_multi_remove_handle, after which msg is no longer valid.
      int status = -static_cast<int>(msg->data.result);
      if (msg->data.result == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        status = static_cast<int>(code);
      }
      if (status == 0) status = -1;  // never a real reply
      done.push_back({it->second->handle, status, std::move(it->second->body)});
      transfers.erase(it);
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
    }
    if (!done.empty()) {
      std::lock_guard lock(mu_);
      running_ -= static_cast<int>(done.size());
      for (auto& f : done) finished_.push_back(std::move(f));
      finished_cv_.notify_all();
    }
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, t] : transfers) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

void HttpClient::poll(const Done& done) {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mu_);
    // Taking the list out first lets the callbacks run without mu_, so they may call get()
    // themselves. The start order holds within one poll only: a quick handle 3 can be handed over
    // before a slow handle 2.
    ready.swap(finished_);
  }
  // In start order, so that replies that came in together are handled alike
  // in every run.
  std::sort(ready.begin(), ready.end(),
            [](const Finished& a, const Finished& b) { return a.handle < b.handle; });
  for (auto& f : ready) done(f.handle, f.status, std::move(f.body));
}

int HttpClient::pending() const {
  std::lock_guard lock(mu_);
  return running_ + static_cast<int>(finished_.size());
}

void HttpClient::wait(int ms) {
  std::unique_lock lock(mu_);
  // Also returns at once when nothing is running, as no transfer could then end the sleep.
  finished_cv_.wait_for(lock, std::chrono::milliseconds(ms),
                        [&] { return !finished_.empty() || running_ == 0; });
}

bool HttpClient::finish_all(int ms) {
  std::unique_lock lock(mu_);
  return finished_cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return running_ == 0; });
}

}  // namespace zl
