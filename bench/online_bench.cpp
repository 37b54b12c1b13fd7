// What the Game Jolt link costs the game's frame: a large nested reply and an
// https root (whose handshake with the plain loopback server fails, after the
// certificate store is loaded). Frames are paced at 60 Hz, as the window runs
// them, so that replies arrive while the frames run. Prints figures; it asserts
// nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "fake_gamejolt.h"
#include "test_game.h"

using namespace zl;

namespace {

constexpr const char* kKey = "0badc0de0badc0de0badc0de0badc0de";
constexpr double kBudgetMs = 1000.0 / 60;

void section(const char* name, test::FakeGamejolt& fake, const std::string& root) {
  test::TestGame t(PlatformKind::Desktop, [&](Game& g) {
    fake.configure(g);
    if (!root.empty()) g.settings.set("GAMEJOLT_API_ROOT", root);
  });
  using clock = std::chrono::steady_clock;
  double worst = 0, total = 0;
  int over = 0;
  const long frames = 600;
  const auto start = clock::now();
  for (long f = 0; f < frames; ++f) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(f * 1000000 / 60));
    // A request every half second, as a busy round end would send them.
    if (f % 30 == 0) t.gamejolt.add_score(100, "1 points", 1, "");
    const auto t0 = clock::now();
    t.run(1);
    const double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    worst = std::max(worst, ms);
    total += ms;
    if (ms > kBudgetMs) ++over;
  }
  std::size_t answered = 0;
  for (const auto& r : t.gamejolt.request_log()) answered += r.answered ? 1 : 0;
  std::printf(
      "%-34s %5ld frames  mean %6.3f ms  worst %7.3f ms  over %.1f ms: %d  answered %zu/%zu\n",
      name, frames, total / frames, worst, kBudgetMs, over, answered,
      t.gamejolt.request_log().size());
}

}  // namespace

int main() {
  test::FakeGamejolt fake("4242", kKey);
  section("small replies, http", fake, "");
  std::string nested = R"({"response":{"success":"true","data":)";
  while (nested.size() < 900 * 1024) nested += "[{\"a\":";
  fake.set_body("scores/add/", nested);
  section("900 KB nested reply, http", fake, "");
  fake.set_body("scores/add/", R"({"response":{"success":"true"}})");
  std::string https = fake.root();
  https.replace(0, 4, "https");
  section("https root", fake, https);
  return 0;
}
