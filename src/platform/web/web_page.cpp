/*
 * Connects the C++ game with the JavaScript page around it, in both directions. Calls to the page
 * go through small EM_JS functions, and the hooks a page may lack are tested before they are
 * called. The page calls back through two exported C functions, which read the dump callback and
 * the step counter kept here; both answer as not set up until publish_state has stored a callback.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <utility>

// The page's side, as JavaScript functions (page.js sets up Module.zl*).
// clang-format off
EM_JS(void, zl_js_persist, (), {
  if (Module.zlPersist) Module.zlPersist();
});
EM_JS(void, zl_js_show_dump, (const char* text), {
  var e = document.getElementById('zindaloo-dump');
  if (!e) {
    e = document.createElement('pre');
    e.id = 'zindaloo-dump';
    document.body.appendChild(e);
  }
  e.textContent = UTF8ToString(text);
});
EM_JS(int, zl_js_hold, (), { return typeof Module.zlHold == 'number' ? Module.zlHold : -1; });
EM_JS(void, zl_js_first_frame, (), {
  Module.zlFirstFrame = performance.now();
  if (Module.zlShown) Module.zlShown();
});
EM_JS(void, zl_js_cannot_start, (), {
  if (Module.zlCannotStart) Module.zlCannotStart();
});
// Reading clears zlSuspend, so one request is reported once. zlSideways is left as it is, so the
// answer stays 1 for as long as the page keeps it set.
EM_JS(int, zl_js_take_suspend, (), {
  var s = Module.zlSuspend || Module.zlSideways;
  Module.zlSuspend = false;
  return s ? 1 : 0;
});
EM_JS(int, zl_js_heard_press, (), { return Module.zlHeardPress ? 1 : 0; });
EM_JS(void, zl_js_round_running, (int running), {
  if (Module.zlRoundRunning) Module.zlRoundRunning(!!running);
});
// clang-format on

namespace zl::web {

namespace {
std::function<std::string()> g_dump;
std::string g_dump_text;  // kept alive for the caller of zindaloo_dump_state
long g_steps = 0;
}  // namespace

void persist_files() {
  zl_js_persist();
}

void publish_state(std::function<std::string()> dump) {
  g_dump = std::move(dump);
}

void show_dump(const std::string& text) {
  zl_js_show_dump(text.c_str());
}

long hold_frame() {
  return zl_js_hold();
}

void count_step() {
  ++g_steps;
}

void first_frame_shown() {
  zl_js_first_frame();
}

void cannot_start() {
  zl_js_cannot_start();
}

bool take_suspend() {
  return zl_js_take_suspend() != 0;
}

bool heard_press() {
  return zl_js_heard_press() != 0;
}

void round_running(bool running) {
  // Starts at -1, which equals neither 0 nor 1, so the first call reaches the page even when it
  // passes false.
  static int last = -1;  // the page hears of changes only
  if (last == static_cast<int>(running)) return;
  last = running;
  zl_js_round_running(running);
}

}  // namespace zl::web
extern "C" {

// The pointer is good only until the next call replaces g_dump_text, so the text has to be copied
// before then.
EMSCRIPTEN_KEEPALIVE const char* zindaloo_dump_state() {
  zl::web::g_dump_text = zl::web::g_dump ? zl::web::g_dump() : std::string("null");
  return zl::web::g_dump_text.c_str();
}

// -1 until the game is set up.
EMSCRIPTEN_KEEPALIVE long zindaloo_frame() {
  return zl::web::g_dump ? zl::web::g_steps : -1;
}
}
