#pragma once
// A headless game for tests: recorded drawing with fixed-width text (10 px a
// character), recorded sounds and browser, and a fixed seed.
#include <functional>
#include <memory>
#include <string>

#include "app/bot.h"
#include "app/harness.h"
#include "platform/achievement_service.h"
#include "platform/gamejolt_client.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_draw.h"
#include "platform/save_store.h"
#include "world/game.h"

namespace zl::test {

const AssetTable& assets();

struct TestGame {
  explicit TestGame(PlatformKind kind = PlatformKind::Desktop, double dw = 640, double dh = 960,
                    std::uint64_t seed = 7);
  // prepare runs on the game before it starts, e.g. to set settings or launch parameters.
  TestGame(PlatformKind kind, const std::function<void(Game&)>& prepare);
  ~TestGame();
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  // Runs n frames, applying the script if one is set.
  void run(long n);
  // Runs until the predicate holds or max frames pass; false on timeout.
  template <class F>
  bool run_until(F pred, long max = 100000) {
    for (long i = 0; i < max; ++i) {
      if (pred()) return true;
      run(1);
    }
    return pred();
  }
  // The bot starts a round and plays it for two seconds; then Escape pauses it.
  // False if no round started or it did not pause.
  bool pause_a_running_round();
  // The live object of kind T with that ID (a rope, a button), or nullptr.
  template <class T>
  T* with_id(int id) const {
    T* found = nullptr;
    g->engine.each<T>([&](T& o) {
      if (o.ID == id) found = &o;
    });
    return found;
  }
  long frame = 0;
  std::string save_dir;  // a fresh folder for this game's save file
  RecordingDraw draw{
      [](Font, const std::string& s) { return 10.0 * static_cast<double>(s.size()); }};
  HeadlessAudio audio;
  HeadlessBrowser browser;
  HeadlessDialogs dialogs;
  HeadlessScreenshots shots{nullptr};
  std::unique_ptr<SaveStore> ini = make_file_save_store();
  RecordingAchievements achievements;
  HttpClient http;
  GamejoltClient gamejolt{http};
  std::unique_ptr<Game> g;
  InputScript script;
  Bot* bot = nullptr;  // when set, plays before every frame
};

// What a headless run of a game binary printed (standard error too) and its
// exit status as pclose gives it.
struct RunResult {
  int code = 0;
  std::string out;
};
RunResult run_headless(const std::string& binary, const std::string& args);

}  // namespace zl::test
