#include "test_game.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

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

TestGame::TestGame(PlatformKind kind, double dw, double dh, std::uint64_t seed) {
  static int counter = 0;
  save_dir = (std::filesystem::temp_directory_path() /
              ("zl_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++)))
                 .string();
  std::filesystem::create_directories(save_dir);
  Services sv{&draw, &audio, &browser, &dialogs, &shots, ini.get()};
  g = std::make_unique<Game>(kind, sv, assets());
  g->seed = seed;
  g->save_dir = save_dir;
  g->settings.load_file(std::string(ZL_SOURCE_DIR) + "/config/zindaloo.ini");
  g->screen.display_w = dw;
  g->screen.display_h = dh;
  start_game(*g);
}

TestGame::~TestGame() {
  g.reset();
  std::error_code ec;
  std::filesystem::remove_all(save_dir, ec);
}

void TestGame::run(long n) {
  for (long i = 0; i < n; ++i) {
    audio.tick();
    script.apply(*g, frame, &dialogs);
    if (bot) bot->play(*g);
    g->engine.step();
    g->input.end_frame();
    ++frame;
  }
}

}  // namespace zl::test
