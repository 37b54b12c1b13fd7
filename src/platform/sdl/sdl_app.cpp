#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <alsa/error.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/deferred_draw.h"
#include "platform/sdl/gpu_warm_up.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_keys.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/web/web_page.h"
#endif

namespace zl {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxCatchUp = 4;
#ifndef __EMSCRIPTEN__
// With no pad open, how often the loop looks for one being plugged in. SDL
// would look at every pump, which on Linux costs two polls a step. By time,
// not by pumps: a still world pumps only every two seconds.
constexpr Uint64 kPadLookMs = 500;
#endif
// With vsync a step may run this early, so that a present that lands a hair
// before the step is due does not skip a frame.
constexpr double kVsyncSlack = 0.002;
#ifdef __EMSCRIPTEN__
// In a browser: the time into a frame after which nothing more loads for it
// (seconds), and the most frames held in a row while a new screen loads.
constexpr double kLoadBudget = 0.006;
constexpr int kMaxHeld = 8;
#endif

#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
// The desktop entry's name: as the window's class (X11) or app id (Wayland) it
// lets docks group the window with its launcher and show the launcher's icon.
constexpr const char* kAppId = "com.zindaloo.game";

// For what does not read the desktop entry. (Windows takes the executable's
// icon resource; a browser tab has the page's.)
void set_window_icon(SDL_Window* window, const std::string& assets_dir) {
  const std::string path = assets_dir + "/icon.png";
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (!icon) {
    std::fprintf(stderr, "zindaloo: cannot load %s: %s\n", path.c_str(), IMG_GetError());
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
#endif

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}
#endif

class SdlBrowser : public Browser {
 public:
  void open(const std::string& url) override {
    if (SDL_OpenURL(url.c_str()) != 0)
      std::fprintf(stderr, "zindaloo: cannot open %s: %s\n", url.c_str(), SDL_GetError());
  }
};

// The frame is drawn straight into the window, so a screenshot asked for in
// the middle of a frame is taken once that frame is complete. A frame that
// repeated the last one was not drawn, and is drawn again for the picture.
class CanvasScreenshots : public Screenshots {
 public:
  SdlCanvas* canvas = nullptr;
  DeferredDraw* frames = nullptr;
  bool save_png(const std::string& path) override {
    if (!canvas) return false;
    pending.push_back(path);
    return true;
  }
  void flush() {
    for (const std::string& p : pending)
      if (!save_now(p)) std::fprintf(stderr, "zindaloo: cannot write %s\n", p.c_str());
    pending.clear();
  }
  // The last complete frame as PNG.
  bool save_now(const std::string& path) {
    if (canvas) canvas->end_budget();  // the picture is whole
    if (frames && !frames->pending()) frames->redraw();
    return canvas && canvas->save_png(path);
  }
  std::vector<std::string> pending;
};

}  // namespace

struct SdlApp::Impl {
  const AssetTable& assets;
  bool sdl_up = false;
  int display_w = 640, display_h = 960;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  int view_w = 640, view_h = 960;
  std::unique_ptr<SdlCanvas> canvas;
  bool window_canvas = false;  // canvas draws into the window (not offscreen)
  // What the game draws goes through here, so that a repeated frame is skipped.
  std::unique_ptr<DeferredDraw> frames;
  // The window shows the last frame drawn onto the canvas, and nothing over it.
  bool window_current = false;
  std::unique_ptr<SdlAudio> audio;
  SdlBrowser browser;
  CanvasScreenshots shots;
  SdlDialogs dialogs;
  std::map<std::string, int> keys_down;  // physical keys down per name (two shift keys)
  std::set<SDL_Keycode> swallowed;       // keys used for the fullscreen toggle
  std::map<SDL_JoystickID, SDL_GameController*> pads;  // open controllers, plugged in any time
  std::map<SDL_JoystickID, std::set<std::string>> pad_buttons;  // their buttons down
  Uint64 pad_looked_at = 0;                                     // SDL ticks
  bool resized = false;
  bool running = true;
  std::function<long(bool)> quiet;
  bool events_seen = false;  // since quiet was last asked
#ifdef __EMSCRIPTEN__
  // The browser's animation frames run the start-up's pieces, one each, then
  // the game's frames.
  std::deque<std::function<void()>> pieces;
  std::function<void()> game_frame;
  bool looping = false;
#endif

  explicit Impl(const AssetTable& a)
      : assets(a), dialogs(a.font(Font::fntCoins).size, a.font(Font::fntText).size) {
    dialogs.set_url_opener([this](const std::string& url) { browser.open(url); });
    dialogs.set_pointer_map([this](int x, int y) {
      InputState p;
      pointer_at(x, y, p);
      return std::pair{p.x, p.y};
    });
  }

  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    frames.reset();
    canvas.reset();
    audio.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (sdl_up) SDL_Quit();
  }

  void output_size(int& w, int& h) const {
    w = view_w, h = view_h;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
  }

  // Where the frame goes in the window, in output pixels: as large as fits,
  // aspect kept, centred.
  SdlCanvas::Port letterbox() const {
    int ow = 0, oh = 0;
    output_size(ow, oh);
    double s = std::min(static_cast<double>(ow) / view_w, static_cast<double>(oh) / view_h);
    if (!(s > 0)) s = 1;
    const int dw = std::max(1, static_cast<int>(std::lround(view_w * s)));
    const int dh = std::max(1, static_cast<int>(std::lround(view_h * s)));
    return {(ow - dw) / 2, (oh - dh) / 2, dw, dh, s};
  }

  void pointer_at(int wx, int wy, InputState& in) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    output_size(ow, oh);
    // Window points to output pixels (they differ on HiDPI displays).
    in.raw_x = ww > 0 ? wx * static_cast<double>(ow) / ww : wx;
    in.raw_y = wh > 0 ? wy * static_cast<double>(oh) / wh : wy;
    const SdlCanvas::Port d = letterbox();
    if (d.w > 0 && d.h > 0) {
      in.x = (in.raw_x - d.x) / d.w * view_w;
      in.y = (in.raw_y - d.y) / d.h * view_h;
    }
  }

  void device_move(int wx, int wy, InputState& in) const {
    InputState p;
    p.x = in.x, p.y = in.y;
    pointer_at(wx, wy, p);
    in.device_move(p.x, p.y, p.raw_x, p.raw_y);
  }

  void toggle_fullscreen() {
    if (!window) return;
    const bool fs = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    resized = true;
  }

  void key_down(const SDL_KeyboardEvent& k, InputState& in) {
    if (k.repeat) return;
    const SDL_Keycode sym = k.keysym.sym;
    if (sym == SDLK_F11 ||
        ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT))) {
      swallowed.insert(sym);
      toggle_fullscreen();
      return;
    }
    name_down(key_name(sym), in);
  }

  // Keys and pad buttons by name; two physical ones may share a name.
  void name_down(const std::string& name, InputState& in) {
    if (name.empty()) return;
    if (keys_down[name]++ == 0) {
      in.keys_pressed.insert(name);
      in.keys_held.insert(name);
    }
  }

  void name_up(const std::string& name, InputState& in) {
    auto it = keys_down.find(name);
    if (name.empty() || it == keys_down.end() || it->second <= 0) return;
    if (--it->second == 0) {
      in.keys_released.insert(name);
      in.keys_held.erase(name);
    }
  }

  void pad_added(int device) {
    if (!SDL_IsGameController(device)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(device)) {
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!pads.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
    }
    read_pads_at_every_pump();
  }

  // An open pad is read at every pump, and wakes a sleep in the event queue;
  // without one, pump() looks for one now and then.
  void read_pads_at_every_pump() {
#ifndef __EMSCRIPTEN__
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, pads.empty() ? "0" : "1");
#endif
  }

  // A pad pulled out while a button was down lets go of it.
  void pad_removed(SDL_JoystickID id, InputState& in) {
    for (const std::string& name : pad_buttons[id]) name_up(name, in);
    pad_buttons.erase(id);
    auto it = pads.find(id);
    if (it == pads.end()) return;
    SDL_GameControllerClose(it->second);
    pads.erase(it);
    read_pads_at_every_pump();
  }

  void pad_button(const SDL_ControllerButtonEvent& b, bool down, InputState& in) {
    const std::string name = pad_button_name(b.button);
    if (name.empty()) return;
    std::set<std::string>& held = pad_buttons[b.which];
    if (down && held.insert(name).second) name_down(name, in);
    if (!down && held.erase(name)) name_up(name, in);
  }

  void key_up(const SDL_KeyboardEvent& k, InputState& in) {
    const SDL_Keycode sym = k.keysym.sym;
    if (swallowed.erase(sym)) return;
    name_up(key_name(sym), in);
  }

  void handle(const SDL_Event& e, InputState& in) {
    events_seen = true;
    if (dialogs.handle_event(e)) return;  // an open panel takes pointer and keys
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized = true;
        // Out of sight or out of focus: a running round pauses; hidden, it is silent.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          in.suspended = true;
        if (audio && (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                      e.window.event == SDL_WINDOWEVENT_HIDDEN))
          audio->set_hidden(true);
        if (audio &&
            (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
          audio->set_hidden(false);
        // The window's pixels may be gone: the next present shows the frame again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          window_current = false;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        window_current = false;
        break;
      case SDL_MOUSEMOTION:
        device_move(e.motion.x, e.motion.y, in);
        break;
      case SDL_MOUSEBUTTONDOWN:
        device_move(e.button.x, e.button.y, in);
        if (e.button.button == SDL_BUTTON_LEFT) in.device_press();
        if (e.button.button == SDL_BUTTON_RIGHT) in.rpressed = in.rheld = true;
        break;
      case SDL_MOUSEBUTTONUP:
        device_move(e.button.x, e.button.y, in);
        if (e.button.button == SDL_BUTTON_LEFT) in.device_release();
        if (e.button.button == SDL_BUTTON_RIGHT) {
          in.rreleased = true;
          in.rheld = false;
        }
        break;
      case SDL_MOUSEWHEEL: {
        const int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        if (dy > 0) in.wheel_up = true;
        if (dy < 0) in.wheel_down = true;
        break;
      }
      case SDL_KEYDOWN:
        key_down(e.key, in);
        break;
      case SDL_KEYUP:
        key_up(e.key, in);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        pad_added(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        pad_removed(e.cdevice.which, in);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        pad_button(e.cbutton, true, in);
        break;
      case SDL_CONTROLLERBUTTONUP:
        pad_button(e.cbutton, false, in);
        break;
      default:
        break;
    }
  }

  void pump(InputState& in) {
#ifndef __EMSCRIPTEN__
    if (pads.empty() && SDL_WasInit(SDL_INIT_GAMECONTROLLER) &&
        SDL_GetTicks64() - pad_looked_at >= kPadLookMs) {
      pad_looked_at = SDL_GetTicks64();
      SDL_GameControllerUpdate();  // a pad plugged in arrives as an added event
    }
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, in);
    if (resized) {
      resized = false;
      if (canvas && renderer) {
        canvas->set_port(letterbox());
        // What the canvas holds was laid out for the old size.
        if (frames) frames->redraw();
        window_current = false;
      }
    }
  }

  bool minimised() const {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
  }

  // How many steps run now: what the clock owes, at most kMaxCatchUp and at most
  // what a frame limit leaves (left).
  static int steps_due(double acc, double slack, long left) {
    return static_cast<int>(std::max<double>(
        0,
        std::min<double>({std::floor((acc + slack) / kStep), double(kMaxCatchUp), double(left)})));
  }
  // Step `index` of a batch of `due`: only the last one will be presented.
  // pump_between: take what arrived during the last step (not when the steps
  // are owed from before it arrived).
  bool run_step(InputState& input, const std::function<bool(bool)>& step, int index, int due,
                bool pump_between = true) {
    if (index > 0 && pump_between) pump(input);
    const bool go = step(index == due - 1);
    shots.flush();
    input.end_frame();
    if (audio) audio->tick();
    return go;
  }

  // Shows the last drawn frame, with an open panel over it. A frame that only
  // repeated what the window already shows is not presented again, nor one
  // held while what it needs loads. Returns whether the window shows a frame.
  bool present() {
    if (!renderer || !canvas || !frames || frames->held()) return window_current;
    const bool panel = dialogs.open();
    if (!frames->pending() && window_current && !panel) return true;
    // After a present the canvas's pixels are undefined: draw the frame again.
    if (!frames->pending()) frames->redraw();
    if (panel) dialogs.draw(*canvas, view_w, view_h);
    SDL_RenderPresent(renderer);
    frames->presented();
    window_current = !panel;
    return true;
  }

  // How many of the next steps may run late: some only when the window
  // shows the last frame, which repeated the one before, and nothing is open.
  long quiet_steps() {
    const bool seen = events_seen;
    events_seen = false;
    if (!quiet || !frames || !frames->last_repeated() || frames->pending() || !window_current ||
        dialogs.open())
      return 0;
    return quiet(seen);
  }

  // The game draws through the deferring canvas onto this one.
  void use_canvas(std::unique_ptr<SdlCanvas> c) {
    frames.reset();
    canvas = std::move(c);
    if (canvas)
      frames = std::make_unique<DeferredDraw>(
          *canvas, [c = canvas.get()](DrawCall& call) { c->as_drawn(call); },
          [c = canvas.get()](const std::vector<DrawCall>& calls) { return c->ready(calls); });
    shots.canvas = canvas.get();
    shots.frames = frames.get();
    window_current = false;
  }
};

SdlApp::SdlApp(const AssetTable& assets) : impl_(std::make_unique<Impl>(assets)) {}

SdlApp::~SdlApp() = default;

std::string SdlApp::init() {
  Impl& m = *impl_;
  // A click that focuses the window also counts as a click.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#ifdef _WIN32
  // Sharp at any scaling: Windows leaves the pixels to us (the manifest says so
  // too), window sizes stay in points and the renderer draws every real pixel.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "1");
#elif !defined(__EMSCRIPTEN__)
  // Read when video starts; a class the player set in the environment wins.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return std::string("SDL_Init failed: ") + SDL_GetError();
  m.sdl_up = true;
  // Without a display SDL falls back to a driver that shows nothing: a window
  // nobody sees. Only a driver asked for by name may be one of those.
  if (const char* drv = SDL_GetCurrentVideoDriver();
      drv && (SDL_strcasecmp(drv, "offscreen") == 0 || SDL_strcasecmp(drv, "dummy") == 0)) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!asked || SDL_strcasecmp(asked, drv) != 0)
      return "no display to show the window on: set DISPLAY, or use --headless";
  }
  // Controllers already plugged in arrive as added events, like later ones.
  // Until one is open, the loop looks for them itself (see pump).
  m.read_pads_at_every_pump();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "zindaloo: no game controllers: %s\n", SDL_GetError());
    // ALSA reports every device it cannot open on stderr; the mixer's one line
    // ("running silent") says all a player needs.
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  snd_lib_error_set_handler(quiet_alsa);
#endif
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    std::fprintf(stderr, "zindaloo: no audio: %s\n", SDL_GetError());
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    m.display_w = mode.w;
    m.display_h = mode.h;
  }
#ifdef __EMSCRIPTEN__
  // The page opens the device and decodes the sounds from the first press on,
  // a piece per frame (the browser plays nothing before it).
  constexpr SdlAudio::Start kAudioStart = SdlAudio::Start::Later;
#else
  constexpr SdlAudio::Start kAudioStart = SdlAudio::Start::Now;
#endif
  if (SDL_WasInit(SDL_INIT_AUDIO)) m.audio = std::make_unique<SdlAudio>(m.assets, kAudioStart);
  return "";
}

int SdlApp::display_w() const {
  return impl_->display_w;
}
int SdlApp::display_h() const {
  return impl_->display_h;
}

std::string SdlApp::open_window(const ScreenFit& fit, const std::string& title) {
  Impl& m = *impl_;
  if (m.window) return "";  // one window per run
  m.view_w = std::max(1, static_cast<int>(std::lround(fit.view.w)));
  m.view_h = std::max(1, static_cast<int>(std::lround(fit.view.h)));
  int w = m.view_w, h = m.view_h;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (fit.window_set) {
    w = std::max(1, static_cast<int>(std::lround(fit.window.w)));
    h = std::max(1, static_cast<int>(std::lround(fit.window.h)));
    x = static_cast<int>(std::lround(fit.window.x));
    y = static_cast<int>(std::lround(fit.window.y));
  }
  SDL_Rect usable{0, 0, m.display_w, m.display_h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, m.display_w, m.display_h};
  if (usable.w > 0 && usable.h > 0 && (w > usable.w || h > usable.h)) {
    const double f = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    w = std::max(1, static_cast<int>(std::floor(w * f)));
    h = std::max(1, static_cast<int>(std::floor(h * f)));
    x = usable.x + (usable.w - w) / 2;
    y = usable.y + (usable.h - h) / 2;
  }
#ifdef __EMSCRIPTEN__
  // SDL's renderer draws in 2D: a depth buffer (SDL asks for one by default)
  // would only take memory and be cleared for every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#endif
  m.window =
      SDL_CreateWindow(title.c_str(), x, y, w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m.window) return std::string("cannot open a window: ") + SDL_GetError();
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  set_window_icon(m.window, m.assets.dir());
#endif
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Software asked for by SDL_RENDER_DRIVER: the framebuffer hint below has to
  // be set before the window surface exists, i.e. before the first renderer.
  if (const char* drv = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      drv && SDL_strcasecmp(drv, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  m.renderer =
      SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!m.renderer) {
    // Without this SDL would route the software renderer through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!m.renderer) return std::string("cannot draw in the window: ") + SDL_GetError();
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(m.renderer, &info) == 0;
  if (known) m.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
#ifdef __EMSCRIPTEN__
  // SDL's shaders for the GPU, a piece each, under the loading screen.
  if (known && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
    auto warm = std::make_shared<GpuWarmUp>(m.renderer);
    for (int i = 0; i < GpuWarmUp::kSteps; ++i) then([warm] { warm->step(); });
  }
#endif
  return "";
}

Draw& SdlApp::draw() {
  Impl& m = *impl_;
  // The window's canvas is made here, not with the window: opening its fonts
  // takes a while, which a page runs as a piece of its own. Until the window
  // exists, drawing goes to an offscreen frame.
  if (m.renderer && !m.window_canvas) {
    m.use_canvas(
        std::make_unique<SdlCanvas>(m.renderer, m.assets, m.view_w, m.view_h, m.letterbox()));
    m.window_canvas = true;
  } else if (!m.canvas) {
    m.use_canvas(SdlCanvas::offscreen(m.assets, m.view_w, m.view_h));
  }
  return *m.frames;
}

Audio& SdlApp::audio() {
  Impl& m = *impl_;
  if (!m.audio) m.audio = std::make_unique<SdlAudio>(m.assets);
  return *m.audio;
}

Screenshots& SdlApp::screenshots() {
  return impl_->shots;
}
bool SdlApp::save_frame(const std::string& path) {
  return impl_->shots.save_now(path);
}
Browser& SdlApp::browser() {
  return impl_->browser;
}
Dialogs& SdlApp::dialogs() {
  return impl_->dialogs;
}
void SdlApp::set_quiet(std::function<long(bool input)> quiet_steps) {
  impl_->quiet = std::move(quiet_steps);
}
void SdlApp::set_async_sink(std::function<void(const AsyncEvent&)> sink) {
  impl_->dialogs.set_sink(std::move(sink));
}

void SdlApp::then(std::function<void()> piece) {
#ifdef __EMSCRIPTEN__
  Impl& m = *impl_;
  m.pieces.push_back(std::move(piece));
  if (!m.looping) start_browser_loop(m);
#else
  piece();
#endif
}

#ifdef __EMSCRIPTEN__
// Does not return (the stack stays as it is, for what the pieces refer to).
void SdlApp::start_browser_loop(Impl& m) {
  m.looping = true;
  emscripten_set_main_loop_arg(
      [](void* p) {
        Impl& m = *static_cast<Impl*>(p);
        if (!m.pieces.empty()) {
          const std::function<void()> piece = std::move(m.pieces.front());
          m.pieces.pop_front();
          piece();
        } else if (m.game_frame) {
          m.game_frame();
        } else {
          emscripten_cancel_main_loop();  // a start that failed: nothing more to run
        }
      },
      &m, 0, 1);
}

// The browser calls this at every animation frame (vsync-like): the same fixed
// step, slack and catch-up limit as the desktop loop, and no waiting of its own.
void SdlApp::run_in_browser(Impl& m, InputState& input, const std::function<bool(bool)>& step,
                            long max_frames, const std::function<void()>& on_end) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  m.game_frame = [&m, &input, step, max_frames, on_end, freq, last = SDL_GetPerformanceCounter(),
                  acc = kStep, run = 0L, shown = false, warming = true]() mutable {
    // Sound opens at the first press, before that press's step, so that its
    // cue is heard; then the effects are decoded a piece per frame.
    if (warming && m.audio && web::heard_press()) warming = m.audio->warm_up();
    m.pump(input);
    if (web::take_suspend()) input.suspended = true;
    const Uint64 now = SDL_GetPerformanceCounter();
    // What a new screen needs (sheets, lines of text) loads a few pieces per
    // frame, its frames held meanwhile, so that no frame keeps the page busy
    // long; after kMaxHeld frames in a row the next one loads all it needs.
    if (m.canvas) {
      if (m.frames && m.frames->held_in_row() >= kMaxHeld)
        m.canvas->end_budget();
      else
        m.canvas->begin_budget(now + static_cast<Uint64>(kLoadBudget * freq));
    }
    acc += static_cast<double>(now - last) / freq;
    last = now;
    // Steps due, within the frame limit and the harness's hold.
    long left = max_frames < 0 ? kMaxCatchUp : max_frames - run;
    const long hold = web::hold_frame();
    if (hold >= 0) left = std::min(left, hold - run);
    if (left <= 0) acc = 0;  // held: time does not pile up
    const int due = Impl::steps_due(acc, kVsyncSlack, left);
    int steps = 0;
    bool go = true;
    while (steps < due && go) {
      go = m.run_step(input, step, steps, due);
      acc -= kStep;
      ++steps;
      ++run;
      web::count_step();
      if (max_frames > 0 && run >= max_frames) go = false;
    }
    if (acc >= kStep) acc = 0;
    if (m.canvas) m.canvas->end_budget();
    if (steps > 0 && m.present() && !shown) {
      web::first_frame_shown();
      shown = true;
    }
    if (!go) {
      emscripten_cancel_main_loop();
      if (on_end) on_end();
    }
  };
  if (!m.looping) start_browser_loop(m);
}
#endif

void SdlApp::run(InputState& input, const std::function<bool(bool)>& step, long max_frames,
                 const std::function<void()>& on_end) {
  Impl& m = *impl_;
  if (max_frames == 0) {
    if (on_end) on_end();
    return;
  }
#ifdef __EMSCRIPTEN__
  run_in_browser(m, input, step, max_frames, on_end);
#else
  // The longest sleep in a still world, in steps (two seconds); then the steps owed are run.
  constexpr long kMaxWaitSteps = 120;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  double acc = kStep;  // the first frame runs at once
  long stepped = 0;
  m.running = true;
  while (m.running) {
    if (m.minimised()) {
      // Nothing is shown: sleep in the event queue until something happens.
      SDL_Event e;
      if (SDL_WaitEvent(&e)) m.handle(e, input);
      if (!m.minimised()) {
        acc = kStep;
        last = SDL_GetPerformanceCounter();
      }
      continue;
    }
    m.pump(input);
    if (!m.running) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    acc += static_cast<double>(now - last) / freq;
    last = now;
    const double slack = m.vsync ? kVsyncSlack : 0;
    int steps = 0;
    bool go = true;
    // A frame limit counts steps, catch-up ones included, so that a run of N
    // frames is the same N frames as without a window.
    const long left = max_frames < 0 ? kMaxCatchUp : max_frames - stepped;
    const int due = Impl::steps_due(acc, slack, left);
    while (steps < due && go && m.running) {
      go = m.run_step(input, step, steps, due);
      acc -= kStep;
      ++steps;
      ++stepped;
    }
    if (!go || !m.running) break;
    // After a stall the rest of the backlog is dropped rather than run fast.
    if (acc >= kStep) acc = 0;
    if (steps > 0) {
      m.present();
      if (max_frames > 0 && stepped >= max_frames) break;
      // Nothing can change for a while: sleep in the event queue until input
      // comes or a step is due that may change something. The steps owed by
      // then run first, input after them, as it came after them.
      if (const long quiet = m.quiet_steps(); quiet > 0) {
        const long left = max_frames < 0 ? kMaxWaitSteps : max_frames - stepped;
        const long wait_steps = std::min({quiet + 1, kMaxWaitSteps, left});
        const double wait_ms = (static_cast<double>(wait_steps) * kStep - acc) * 1000.0;
        SDL_Event e;
        const bool woke =
            SDL_WaitEventTimeout(&e, static_cast<int>(std::max(1.0, std::ceil(wait_ms)))) == 1;
        const Uint64 t = SDL_GetPerformanceCounter();
        acc += static_cast<double>(t - last) / freq;
        last = t;
        const int owed = static_cast<int>(
            std::min<double>(std::floor(acc / kStep), static_cast<double>(wait_steps)));
        for (int i = 0; i < owed && go && m.running; ++i) {
          go = m.run_step(input, step, i, owed, false);
          acc -= kStep;
          ++stepped;
        }
        if (owed > 0) m.present();
        if (woke) m.handle(e, input);
        if (!go || (max_frames > 0 && stepped >= max_frames)) break;
      } else {
        // Sleep until the next step here rather than after another look at
        // the event queue: the loop then reads the queue once a step.
        const Uint64 t = SDL_GetPerformanceCounter();
        acc += static_cast<double>(t - last) / freq;
        last = t;
        const double wait_ms = (kStep - slack - acc) * 1000.0;
        if (wait_ms >= 1) SDL_Delay(static_cast<Uint32>(std::ceil(wait_ms)));
      }
    } else {
      const double wait_ms = (kStep - slack - acc) * 1000.0;
      SDL_Delay(static_cast<Uint32>(std::max(1.0, std::ceil(wait_ms))));
    }
  }
  if (on_end) on_end();
#endif
}

}  // namespace zl
