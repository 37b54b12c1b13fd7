#include "app/runner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>

#include "app/bot.h"
#include "app/harness.h"
#include "app/launch_credentials.h"
#include "app/stillness.h"
#include "platform/achievement_service.h"
#include "platform/data_dir.h"
#include "platform/file_io.h"
#include "platform/gamejolt_client.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/recording_draw.h"
#include "platform/save_store.h"
#include "platform/sdl/font_metrics.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_support.h"
#include "platform/utf8.h"
#include "round/start_game.h"
#include "screens/lose.h"
#include "world/game.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace zl {

namespace fs = std::filesystem;

namespace {

void load_settings(Settings& s, const Options& o, const std::string& root,
                   const std::string& save_dir) {
  s.load_file(root + "/config/zindaloo.ini");
  // The user's own settings (the private key lives here or in the environment).
  if (!save_dir.empty()) s.load_file(save_dir + "/settings.ini");
  if (const char* key = std::getenv("ZINDALOO_GAMEJOLT_PRIVATE_KEY"))
    s.set("GAMEJOLT_PRIVATE_KEY", key);
  for (const auto& [k, v] : o.sets) s.set(k, v);
}

// How long a lockstep frame waits for its replies, and the exit for the last ones.
constexpr int kLockstepMs = 5000;
constexpr int kExitGraceMs = 2000;

// Headless runs stay on this machine unless a test names a server: a closed
// loopback port refuses at once, like a machine without network. An empty
// root names none.
void keep_headless_offline(Settings& s, const Options& o) {
  for (const auto& [k, v] : o.sets)
    if (k == "GAMEJOLT_API_ROOT" && !v.empty()) return;
  s.set("GAMEJOLT_API_ROOT", "http://127.0.0.1:9/api/game/v1_2/");
}

std::vector<std::string> sound_names(const std::vector<Sound>& cues) {
  std::vector<std::string> out;
  for (Sound c : cues) out.emplace_back(kSoundNames[idx(c)]);
  return out;
}

// A text that is not UTF-8 has been cleaned where it came in; should one slip
// through, the dump shows U+FFFD for it rather than ending the run.
std::string dump_text(const Json& j, int indent = -1) {
  return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Writes the dump and trace, and takes the asked screenshots, after each frame.
class Recorder {
 public:
  explicit Recorder(const Options& o) : o_(o) {
    if (o.trace_file) {
      if (*o.trace_file == "-") {
        trace_ = &std::cout;
      } else {
        file_.open(*o.trace_file, std::ios::binary);
        trace_ = &file_;
        if (!file_) fail("cannot write " + *o.trace_file);
      }
    }
  }
  // The first thing that could not be written, or "".
  const std::string& error() const { return error_; }
  bool wants_shot(long frame) const {
    for (const auto& [f, _] : o_.screenshots)
      if (f == frame) return true;
    return false;
  }
  void after_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                   const std::vector<std::string>& opened,
                   const std::function<bool(const std::string&)>& save, const OnlineView& online) {
    for (const auto& [f, file] : o_.screenshots)
      if (f == frame && !save(file)) fail("cannot make screenshot " + file);
    // A trace that failed stops; another failure (a screenshot) does not stop it.
    if (trace_ && *trace_) {
      *trace_ << dump_text(dump_frame(g, frame, sounds, opened, online, &mark_)) << '\n';
      if (!*trace_) fail("cannot write " + *o_.trace_file);
    }
    last_ = frame;
  }
  void finish(Game& g, const std::vector<std::string>& sounds,
              const std::vector<std::string>& opened, const OnlineView& online) {
    if (trace_ && trace_ != &std::cout) {
      file_.close();
      if (!file_) fail("cannot write " + *o_.trace_file);
    } else if (trace_ && !trace_->flush()) {
      fail("cannot write the trace to standard output");
    }
    if (!o_.dump_file) return;
    const std::string text = dump_text(dump_frame(g, last_, sounds, opened, online), 1) + "\n";
    if (*o_.dump_file == "-") {
      if (!(std::cout << text << std::flush)) fail("cannot write the dump to standard output");
    } else {
      std::ofstream out(*o_.dump_file, std::ios::binary);
      out << text;
      out.close();
      if (!out) fail("cannot write " + *o_.dump_file);
    }
  }

 private:
  const Options& o_;
  std::ofstream file_;
  std::ostream* trace_ = nullptr;
  OnlineMark mark_;
  long last_ = -1;
  std::string error_;

  // Each failure is told once, as it happens; the run goes on and exits 1.
  void fail(const std::string& what) {
    if (what == error_) return;
    std::fprintf(stderr, "zindaloo: %s\n", what.c_str());
    if (error_.empty()) error_ = what;
  }
};

// The working folder for screenshots; "." when it has been deleted under us.
std::string work_dir() {
  std::error_code ec;
  const fs::path p = fs::current_path(ec);
  return ec ? "." : p.string();
}

}  // namespace

int run_game(const Options& o) {
  const char* env_root = std::getenv("ZINDALOO_DATA_DIR");
  const std::string root = data_dir(executable_dir(), env_root ? env_root : "");
  if (root.empty()) {
    tell_fatal("no game data beside " + executable_dir() + " (set ZINDALOO_DATA_DIR)");
    return 1;
  }
  AssetTable assets;
  if (std::string err = assets.load(root + "/assets"); !err.empty()) {
    tell_fatal(err);
    return 1;
  }
  // Without a folder for it (no HOME, say) the game plays but does not save:
  // the working folder is nobody's place for a save.
  const std::string save_dir = o.save_dir ? *o.save_dir : user_data_dir();
  if (save_dir.empty())
    std::fprintf(stderr,
                 "zindaloo: no folder for the save (set HOME); progress will not be saved\n");
  // A named save folder that does not exist yet is made (the save then lands there).
  if (std::error_code ec; o.save_dir) fs::create_directories(save_dir, ec);

  InputScript script;
  if (o.input_file) {
    std::string text;
    if (!read_regular_file(*o.input_file, text)) {
      std::fprintf(stderr, "zindaloo: cannot read %s\n", o.input_file->c_str());
      return 1;
    }
    if (std::string err = script.parse(text); !err.empty()) {
      std::fprintf(stderr, "zindaloo: %s: %s\n", o.input_file->c_str(), err.c_str());
      return 1;
    }
  }

  auto ini = make_file_save_store();
  HeadlessDialogs headless_dialogs;
  Recorder rec(o);
  if (!rec.error().empty()) return 1;
  Bot bot(o.bot_skill, o.seed.value_or(1));
  HttpClient http;
  GamejoltClient gamejolt(http);
  // Headless stands in for the phones' service; the desktop has none, and a
  // service that is not available records what it is sent all the same.
  const bool phone = o.platform != PlatformKind::Desktop;
  RecordingAchievements achievements(o.headless && phone);

  auto setup = [&](Game& g, int dw, int dh) {
    g.seed = o.seed;
    g.bot = o.bot;
    g.launch = o.launch;
    // The desktop launcher writes the account beside the executable.
    if (!names_account(g.launch)) add_file_credentials(g.launch, {executable_dir(), work_dir()});
    for (auto& [k, v] : g.launch) k = valid_utf8(k), v = valid_utf8(v);
    g.save_dir = save_dir;
    g.work_dir = work_dir();
    load_settings(g.settings, o, root, save_dir);
    if (o.headless) keep_headless_offline(g.settings, o);
    g.screen.display_w = dw;
    g.screen.display_h = dh;
    start_game(g);
  };

  // One frame, the same with a window or without: scripted input, replies, the
  // bot, the engine's step, the recording and, in lockstep, the wait for every
  // reply still in flight. The caller owns the clock, audio and input edges.
  struct FrameIo {
    std::vector<std::string> sounds, opened;
    std::function<bool(const std::string&)> save;
  };
  const auto run_frame = [&](Game& g, long f, LoggedDialogs& dialogs,
                             const std::function<FrameIo()>& io, bool shown) {
    script.apply(g, f, &headless_dialogs, &dialogs.log);
    poll_gamejolt(http, gamejolt, [&g](const AsyncEvent& e) { g.engine.post(e); });
    if (o.bot) bot.play(g);
    // A frame nobody sees is not drawn, unless a screenshot wants it.
    g.engine.step(shown || rec.wants_shot(f));
    const FrameIo out = io();
    rec.after_frame(g, f, out.sounds, out.opened, out.save,
                    {&dialogs.log, &achievements, &gamejolt});
    if (o.net_lockstep) http.finish_all(kLockstepMs);
  };
  // What is still in flight at the end gets a moment: the last round's score.
  const auto finish = [&](Game& g, LoggedDialogs& dialogs, const FrameIo& out) {
    rec.finish(g, out.sounds, out.opened, {&dialogs.log, &achievements, &gamejolt});
    http.finish_all(kExitGraceMs);
  };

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
      // Too large a view for an offscreen canvas: no image, the run goes on.
      if (!canvas) return false;
      canvas->begin_frame();
      draw.replay(*canvas);
      canvas->end_frame();
      return canvas->save_png(path);
    };
    HeadlessScreenshots shots(save);
    LoggedDialogs dialogs(headless_dialogs);
    Services sv{&draw,     &audio,        &browser, &dialogs, &shots,
                ini.get(), &achievements, &http,    &gamejolt};
    Game g(o.platform, sv, assets);
    game = &g;
    const auto [dw, dh] = o.display.value_or(phone ? std::pair{750, 1334} : std::pair{640, 960});
    setup(g, dw, dh);
    const auto io = [&] {
      return FrameIo{sound_names(audio.played_this_frame()), browser.opened, save};
    };
    const long frames = o.frames < 0 ? 600 : o.frames;
    for (long f = 0; f < frames; ++f) {
      audio.tick();
      run_frame(g, f, dialogs, io, true);
      g.input.end_frame();
    }
    finish(g, dialogs, io());
    return rec.error().empty() ? 0 : 1;
  }

  SdlApp app(assets);
  if (std::string err = app.init(); !err.empty()) {
    tell_fatal(err);
    return 1;
  }
  LoggedDialogs dialogs(app.dialogs());
  Services sv{nullptr,   &app.audio(),  &app.browser(), &dialogs, &app.screenshots(),
              ini.get(), &achievements, &http,          &gamejolt};
  Game g(o.platform, sv, assets);
  // Dialog answers arrive between frames, like every other reply.
  app.set_async_sink([&](const AsyncEvent& e) {
    dialogs.log.answered(e.handle);
    g.engine.post(e);
  });
  const auto display = o.display.value_or(std::pair{app.display_w(), app.display_h()});
  const auto io = [&] {
    return FrameIo{{}, {}, [&](const std::string& p) { return app.save_frame(p); }};
  };
  long f = 0;
  // A still world sleeps between inputs; the bot, a reply in flight and the
  // next scripted event keep the steps on time.
  Stillness still;
#ifdef __EMSCRIPTEN__
  // Out here, with everything the pieces below refer to: on a page they run
  // after run_game has stopped (its stack stays), and so do the frames.
  const auto web_dump = [&] {
    return dump_text(dump_frame(g, f - 1, {}, {}, {&dialogs.log, &achievements, &gamejolt}), 1) +
           "\n";
  };
#endif
  int status = 0;
  // The start-up in pieces: a page runs each in an animation frame of its own,
  // its loading bar up, so that none keeps it from answering for long.
  app.then([&] {
    setup(g, display.first, display.second);
    app.then([&] {
      // A game nobody can see must not play on: it ends, saying why.
      if (std::string err = app.open_window(g.screen, "Zindaloo"); !err.empty()) {
        tell_fatal(err);
        status = 1;
        return;
      }
      app.then([&] {
        // The scene start draws nothing, so the canvas can follow the fitted window.
        g.sv.draw = &app.draw();
        app.set_quiet([&](bool input) -> long {
          if (o.bot || http.pending() > 0) return 0;
          long quiet = still.quiet_steps(g, input);
          if (const long next = script.next_event(f - 1); next >= 0)
            quiet = std::min(quiet, next - f);
          return std::max(0L, quiet);
        });
#ifdef __EMSCRIPTEN__
        web::publish_state(web_dump);
#endif
        app.run(
            g.input,
            [&](bool shown) {
              if (o.bot || script.next_event(f - 1) == f) still.input();
              run_frame(g, f++, dialogs, io, shown);
#ifdef __EMSCRIPTEN__
              // The page keeps the screen awake while a round is under way.
              web::round_running(g.s.start == 1 && g.s.pause == 0 && !g.engine.exists<oLose>());
#endif
              return true;
            },
            o.frames,
            [&] {
              finish(g, dialogs, io());
#ifdef __EMSCRIPTEN__
              // A scripted run in the page leaves its result where a reader of the page finds it.
              if (o.frames > 0) web::show_dump(web_dump());
#endif
            });
      });
    });
  });
  if (status != 0) return status;
  return rec.error().empty() ? 0 : 1;
}

}  // namespace zl
