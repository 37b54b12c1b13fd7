#include "app/runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/bot.h"
#include "app/harness.h"
#include "platform/achievement_service.h"
#include "platform/data_dir.h"
#include "platform/gamejolt_client.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_draw.h"
#include "platform/ini_store.h"
#include "platform/sdl/font_metrics.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_support.h"
#include "round/game.h"

namespace zl {

namespace fs = std::filesystem;

namespace {

void load_settings(Settings& s, const Options& o, const std::string& root,
                   const std::string& save_dir) {
  s.load_file(root + "/config/zindaloo.ini");
  // The user's own settings (the private key lives here or in the environment).
  s.load_file(save_dir + "/settings.ini");
  if (const char* key = std::getenv("ZINDALOO_GAMEJOLT_PRIVATE_KEY"))
    s.set("GAMEJOLT_PRIVATE_KEY", key);
  for (const auto& [k, v] : o.sets) s.set(k, v);
}

// Headless runs stay on this machine unless a test names a server: a closed
// loopback port refuses at once, like a machine without network.
void keep_headless_offline(Settings& s, const Options& o) {
  for (const auto& [k, v] : o.sets)
    if (k == "GAMEJOLT_API_ROOT") return;
  s.set("GAMEJOLT_API_ROOT", "http://127.0.0.1:9/api/game/v1_2/");
}

std::vector<std::string> sound_names(const std::vector<Sound>& cues) {
  std::vector<std::string> out;
  for (Sound c : cues) out.emplace_back(kSoundNames[idx(c)]);
  return out;
}

// Writes the dump and trace, and takes the asked screenshots, after each frame.
class Recorder {
 public:
  explicit Recorder(const Options& o) : o_(o) {
    if (o.trace_file) {
      if (*o.trace_file == "-") {
        trace_ = &std::cout;
      } else {
        file_.open(*o.trace_file);
        trace_ = &file_;
      }
    }
  }
  bool wants_shot(long frame) const {
    for (const auto& [f, _] : o_.screenshots)
      if (f == frame) return true;
    return false;
  }
  template <class Save>
  void after_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                   const std::vector<std::string>& opened, Save&& save) {
    for (const auto& [f, file] : o_.screenshots)
      if (f == frame && !save(file))
        std::fprintf(stderr, "zindaloo: cannot write %s\n", file.c_str());
    if (trace_) *trace_ << dump_frame(g, frame, sounds, opened).dump() << '\n';
    last_ = frame;
  }
  void finish(Game& g, const std::vector<std::string>& sounds,
              const std::vector<std::string>& opened) {
    if (trace_) trace_->flush();
    if (!o_.dump_file) return;
    const std::string text = dump_frame(g, last_, sounds, opened).dump(1) + "\n";
    if (*o_.dump_file == "-") {
      std::cout << text;
    } else {
      std::ofstream(*o_.dump_file) << text;
    }
  }

 private:
  const Options& o_;
  std::ofstream file_;
  std::ostream* trace_ = nullptr;
  long last_ = -1;
};

std::string read_file(const std::string& path, bool& ok) {
  std::ifstream in(path);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int run_game(const Options& o) {
  const char* env_root = std::getenv("ZINDALOO_DATA_DIR");
  const std::string root = data_dir(executable_dir(), env_root ? env_root : "");
  if (root.empty()) {
    std::fprintf(stderr, "zindaloo: no game data beside %s (set ZINDALOO_DATA_DIR)\n",
                 executable_dir().c_str());
    return 1;
  }
  AssetTable assets;
  if (std::string err = assets.load(root + "/assets"); !err.empty()) {
    std::fprintf(stderr, "zindaloo: %s\n", err.c_str());
    return 1;
  }
  std::string save_dir = o.save_dir ? *o.save_dir : user_data_dir();
  if (save_dir.empty()) save_dir = ".";

  InputScript script;
  if (o.input_file) {
    bool ok = false;
    const std::string text = read_file(*o.input_file, ok);
    if (!ok) {
      std::fprintf(stderr, "zindaloo: cannot read %s\n", o.input_file->c_str());
      return 1;
    }
    if (std::string err = script.parse(text); !err.empty()) {
      std::fprintf(stderr, "zindaloo: %s: %s\n", o.input_file->c_str(), err.c_str());
      return 1;
    }
  }

  auto ini = make_file_ini_store();
  HeadlessDialogs dialogs;
  Recorder rec(o);
  Bot bot;
  HttpClient http;
  GamejoltClient gamejolt(http);
  const auto post_replies = [&](Game& g) {
    poll_gamejolt(http, gamejolt, [&g](const AsyncEvent& e) { g.engine.post(e); });
  };

  auto setup = [&](Game& g, int dw, int dh) {
    g.seed = o.seed;
    g.bot = o.bot;
    g.launch = o.launch;
    g.save_dir = save_dir;
    g.work_dir = fs::current_path().string();
    load_settings(g.settings, o, root, save_dir);
    if (o.headless) keep_headless_offline(g.settings, o);
    g.screen.display_w = dw;
    g.screen.display_h = dh;
    start_game(g);
  };
  const bool phone = o.platform != PlatformKind::Desktop;

  if (o.headless) {
    FontMetrics metrics(assets);
    RecordingDraw draw([&](Font f, const std::string& s) { return metrics.width(f, s); });
    HeadlessAudio audio(sound_lengths(assets, FRAME_RATE));
    HeadlessBrowser browser;
    std::unique_ptr<SdlCanvas> canvas;
    Game* game = nullptr;
    auto save = [&](const std::string& path) {
      if (!canvas)
        canvas =
            SdlCanvas::offscreen(assets, static_cast<int>(game->W()), static_cast<int>(game->H()));
      canvas->begin_frame();
      draw.replay(*canvas);
      canvas->end_frame();
      return canvas->save_png(path);
    };
    HeadlessScreenshots shots(save);
    // Headless stands in for the phones' service; the desktop has none.
    RecordingAchievements achievements(phone);
    Services sv{&draw,     &audio,        &browser, &dialogs, &shots,
                ini.get(), &achievements, &http,    &gamejolt};
    Game g(o.platform, sv, assets);
    game = &g;
    const auto [dw, dh] = o.display.value_or(phone ? std::pair{750, 1334} : std::pair{640, 960});
    setup(g, dw, dh);
    const long frames = o.frames < 0 ? 600 : o.frames;
    for (long f = 0; f < frames; ++f) {
      audio.tick();
      script.apply(g, f, &dialogs);
      post_replies(g);
      if (o.bot) bot.play(g);
      g.engine.step();
      rec.after_frame(g, f, sound_names(audio.played_this_frame()), browser.opened, save);
      g.input.end_frame();
    }
    rec.finish(g, sound_names(audio.played_this_frame()), browser.opened);
    return 0;
  }

  SdlApp app(assets);
  if (std::string err = app.init(); !err.empty()) {
    std::fprintf(stderr, "zindaloo: %s\n", err.c_str());
    return 1;
  }
  UnavailableAchievements achievements;
  Services sv{nullptr,   &app.audio(),  &app.browser(), &app.dialogs(), &app.screenshots(),
              ini.get(), &achievements, &http,          &gamejolt};
  Game g(o.platform, sv, assets);
  // Dialog answers arrive between frames, like every other reply.
  app.set_async_sink([&g](const AsyncEvent& e) { g.engine.post(e); });
  const auto [dw, dh] = o.display.value_or(std::pair{app.display_w(), app.display_h()});
  setup(g, dw, dh);
  app.open_window(g.screen, "Zindaloo");
  // The scene start draws nothing, so the canvas can follow the fitted window.
  g.sv.draw = &app.draw();
  long f = 0;
  app.run(
      g.input,
      [&] {
        script.apply(g, f, &dialogs);
        post_replies(g);
        if (o.bot) bot.play(g);
        g.engine.step();
        rec.after_frame(g, f, {}, {},
                        [&](const std::string& p) { return app.screenshots().save_png(p); });
        ++f;
        return true;
      },
      o.frames);
  rec.finish(g, {}, {});
  return 0;
}

}  // namespace zl
