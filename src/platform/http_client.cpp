#include "platform/http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace zl {

namespace {
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
CURLM* as_multi(void* p) {
  return static_cast<CURLM*>(p);
}
}  // namespace

HttpClient::HttpClient() {
  global_init();
  multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(as_multi(multi_), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  if (multi_) curl_multi_cleanup(as_multi(multi_));
}

std::size_t HttpClient::write_cb(char* data, std::size_t size, std::size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t len = size * n;
  if (t->body.size() + len > kMaxBody) {
    t->too_big = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, len);
  return len;
}

int HttpClient::get(const std::string& url) {
  const int handle = next_++;
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    failed_[handle] = -CURLE_FAILED_INIT;
    return handle;
  }
  Transfer& t = transfers_[easy];
  t.handle = handle;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTotalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Zindaloo");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::write_cb);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  if (curl_multi_add_handle(as_multi(multi_), easy) != CURLM_OK) {
    transfers_.erase(easy);
    curl_easy_cleanup(easy);
    failed_[handle] = -CURLE_FAILED_INIT;
  }
  return handle;
}

void HttpClient::poll(const Done& done) {
  // Taken out first: a callback may start new transfers.
  auto failed = std::move(failed_);
  failed_.clear();
  for (auto& [handle, status] : failed) done(handle, status, "");
  if (!multi_ || transfers_.empty()) return;

  int running = 0;
  curl_multi_perform(as_multi(multi_), &running);
  struct Finished {
    int handle, status;
    std::string body;
  };
  std::vector<Finished> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(as_multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) continue;
    int status = -static_cast<int>(msg->data.result);
    if (msg->data.result == CURLE_OK) {
      long code = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
      status = static_cast<int>(code);
    }
    if (status == 0) status = -1;  // never a real reply
    finished.push_back({it->second.handle, status, std::move(it->second.body)});
    transfers_.erase(it);
    curl_multi_remove_handle(as_multi(multi_), easy);
    curl_easy_cleanup(easy);
  }
  for (auto& f : finished) done(f.handle, f.status, std::move(f.body));
}

void HttpClient::wait(int ms) {
  if (!multi_ || transfers_.empty()) return;
  curl_multi_poll(as_multi(multi_), nullptr, 0, ms, nullptr);
}

}  // namespace zl
