// HttpClient in the browser: each GET is a fetch the browser runs on its own,
// with no thread of ours; its reply is kept until the next poll(), so the frame
// never waits for it. The browser has one thread, so nothing here locks.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/http_client.h"

namespace zl {

namespace {
struct InFlight {
  HttpClient* owner;
  int handle;
};
// Fetches on the wire, by fetch (closing one that is still running calls its
// onerror at once, which finds it gone from here).
std::map<emscripten_fetch_t*, InFlight>& in_flight() {
  static std::map<emscripten_fetch_t*, InFlight> m;
  return m;
}
}  // namespace

HttpClient::HttpClient() {
  (void)multi_;  // the browser has no multi handle, nor a worker
  (void)stop_;
}

HttpClient::~HttpClient() {
  auto& m = in_flight();
  for (auto it = m.begin(); it != m.end();) {
    if (it->second.owner != this) {
      ++it;
      continue;
    }
    emscripten_fetch_t* f = it->first;
    it = m.erase(it);
    emscripten_fetch_close(f);
  }
}

std::size_t HttpClient::write_cb(char*, std::size_t, std::size_t, void*) {
  return 0;  // the browser hands over whole bodies
}

void HttpClient::run() {}

int HttpClient::get(const std::string& url) {
  const int handle = next_++;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = kTotalTimeoutMs;
  // Called from the browser's event loop, between frames.
  const auto finished = [](emscripten_fetch_t* f) {
    auto& m = in_flight();
    auto it = m.find(f);
    if (it == m.end()) return;
    HttpClient* self = it->second.owner;
    Finished done{it->second.handle, -1, ""};
    m.erase(it);
    // Status 0: no reply (network error, refused, blocked or timed out).
    if (f->status > 0 && f->status < 1000 && f->numBytes <= kMaxBody) {
      done.status = f->status;
      if (f->data) done.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    self->finished_.push_back(std::move(done));
    --self->running_;
    emscripten_fetch_close(f);
  };
  attr.onsuccess = finished;
  attr.onerror = finished;
  emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
  if (!f) {
    finished_.push_back({handle, -1, ""});
    return handle;
  }
  in_flight()[f] = {this, handle};
  ++running_;
  return handle;
}

int HttpClient::refuse() {
  const int handle = next_++;
  finished_.push_back({handle, -1, ""});
  return handle;
}

void HttpClient::poll(const Done& done) {
  // Taken out first: a callback may start new transfers.
  std::vector<Finished> out = std::move(finished_);
  finished_.clear();
  std::sort(out.begin(), out.end(),
            [](const Finished& a, const Finished& b) { return a.handle < b.handle; });
  for (auto& f : out) done(f.handle, f.status, std::move(f.body));
}

int HttpClient::pending() const {
  return running_ + static_cast<int>(finished_.size());
}

void HttpClient::wait(int) {}

bool HttpClient::finish_all(int) {
  return running_ == 0;
}

}  // namespace zl
