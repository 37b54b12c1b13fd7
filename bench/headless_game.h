#pragma once
// A headless desktop game for the benchmarks: text measured with the real
// fonts, as the game measures it, seed 1 and a fresh save folder.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/headless/headless_services.h"
#include "platform/headless/recording_draw.h"
#include "platform/save_store.h"
#include "platform/sdl/font_metrics.h"
#include "save_dir.h"
#include "world/game.h"

namespace zl::bench {

// The source tree's assets; exits with the reason when they cannot be read.
inline AssetTable source_assets() {
  AssetTable assets;
  if (std::string err = assets.load(std::string(ZL_SOURCE_DIR) + "/assets"); !err.empty()) {
    std::fprintf(stderr, "%s\n", err.c_str());
    std::exit(1);
  }
  return assets;
}

struct HeadlessGame {
  // save: the text of the save file to start from ("" for a first run).
  explicit HeadlessGame(const AssetTable& assets, const std::string& save = "")
      : metrics(assets),
        save_dir(save),
        g(PlatformKind::Desktop, {&draw, &audio, &browser, &dialogs, &shots, ini.get()}, assets) {
    g.seed = 1;
    g.save_dir = save_dir.path;
  }
  FontMetrics metrics;
  RecordingDraw draw{[this](Font f, const std::string& s) { return metrics.width(f, s); }};
  HeadlessAudio audio;
  HeadlessBrowser browser;
  HeadlessDialogs dialogs;
  HeadlessScreenshots shots{nullptr};
  SaveDir save_dir;
  // After the folder: destroyed first, it makes its last write before the folder goes.
  std::unique_ptr<SaveStore> ini = make_file_save_store();
  Game g;
};

}  // namespace zl::bench
