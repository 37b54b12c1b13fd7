/*
 * Runs a whole game without a window: recording services stand in for screen, sound and network,
 * and each game has its own save folder. The main constructor wires the services, sets defaults,
 * lets the caller's prepare change them and only then starts the game. After that each step feeds
 * in script, network and bot input before the engine moves, so a test can read the results between
 * steps. The asset table is loaded once and shared by later games in the process.
 */
#include "test_game.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "round/start_game.h"

namespace zl::test {

const AssetTable& assets() {
  static const AssetTable table = [] {
    AssetTable t;
    if (std::string err = t.load(std::string(ZL_SOURCE_DIR) + "/assets"); !err.empty())
      throw std::runtime_error(err);
    return t;
  }();
  return table;
}

TestGame::TestGame(PlatformKind kind, double dw, double dh, std::uint64_t seed)
    : TestGame(kind, [&](Game& g) {
        // These replace the defaults set by the other constructor, because prepare runs after
        // them.
        g.seed = seed;
        g.screen.display_w = dw;
        g.screen.display_h = dh;
      }) {}

TestGame::TestGame(PlatformKind kind, const std::function<void(Game&)>& prepare) {
  static int counter = 0;
  // The process id separates test programs running at once, and the counter separates games within
  // one program.
  save_dir = (std::filesystem::temp_directory_path() /
              ("zl_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                 .string();
  std::filesystem::create_directories(save_dir);
  achievements.is_available = kind != PlatformKind::Desktop;
  Services sv{&draw,     &audio,        &browser, &dialogs, &shots,
              ini.get(), &achievements, &http,    &gamejolt};
  g = std::make_unique<Game>(kind, sv, assets());
  g->seed = 7;
  g->save_dir = save_dir;
  g->settings.load_file(std::string(ZL_SOURCE_DIR) + "/config/zindaloo.ini");
  // Tests never reach the real service: a closed loopback port unless a test's own.
  g->settings.set("GAMEJOLT_API_ROOT", "http://127.0.0.1:9/api/game/v1_2/");
  // Tests drive the developer keys; a test of the player's build sets 0 in prepare.
  g->settings.set("TESTING", "1");
  g->screen.display_w = 640;
  g->screen.display_h = 960;
  prepare(*g);
  start_game(*g);
  ini->wait();  // each test starts from a settled save folder
}

TestGame::~TestGame() {
  // The game goes first, while the services it points to still exist. Waiting on the store then
  // keeps a late save from writing into the folder being removed.
  g.reset();
  ini->wait();
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(save_dir, ec);
}

void TestGame::run(long n) {
  for (long i = 0; i < n; ++i) {
    audio.tick();
    // The script sees the frame number before it is raised, so a line written for the current
    // value of frame acts in the very next step.
    script.apply(*g, frame, &dialogs);
    poll_gamejolt(http, gamejolt, [this](const AsyncEvent& e) { g->engine.post(e); });
    if (bot) bot->play(*g);
    g->engine.step();
    g->input.end_frame();
    ++frame;
  }
}

bool TestGame::pause_a_running_round() {
  Bot player(1.0, 3);
  bot = &player;
  const bool started = run_until([&] { return g->s.start == 1; }, 300);
  if (started) run(120);
  // The bot is a local of this function, so the pointer must be cleared before any return.
  bot = nullptr;
  if (!started) return false;
  g->input.keys_pressed.insert("ESCAPE");
  g->input.keys_held.insert("ESCAPE");
  run(1);
  g->input.keys_held.clear();
  g->input.keys_released.insert("ESCAPE");
  run(1);
  return g->s.pause == 1;
}

RunResult run_headless(const std::string& binary, const std::string& args) {
  const std::string cmd = binary + " --headless " + args + " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, "popen failed"};
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  // This is the raw wait status, not the exit code: on Linux a program that exits with 1 gives
  // 256.
  r.code = pclose(p);
  return r;
}

}  // namespace zl::test
