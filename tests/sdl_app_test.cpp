// The window loop on SDL's offscreen driver: a still scene is drawn once, and
// what needs its pixels again (a screenshot, a resize) draws it again.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/deferred_draw.h"
#include "screens/scrolling.h"
#include "test_game.h"

namespace zl {
namespace {

// An environment variable set for one test, as it was afterwards.
struct Env {
  const char* name;
  const char* was = getenv(name);
  std::string before = was ? was : "";
  Env(const char* n, const char* value) : name(n) { setenv(name, value, 1); }
  ~Env() { was ? setenv(name, before.c_str(), 1) : unsetenv(name); }
};

// The colour at the middle of a PNG.
Colour middle(const std::string& path) {
  Colour c{0, 0, 0};
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return c;
  if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch;
    const Uint32 p = reinterpret_cast<const Uint32*>(row)[s->w / 2];
    c = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
         static_cast<std::uint8_t>(p)};
    SDL_FreeSurface(s);
  }
  SDL_FreeSurface(raw);
  return c;
}

TEST(SdlAppTest, AStillSceneIsDrawnOnceAndAgainOnlyWhenItsPixelsAreLost) {
  // Only for this test: later ones (and the games they start) find no display.
  // The software renderer keeps the system's OpenGL stack out of the process.
  const Env video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software");
  SdlApp app(test::assets());
  ASSERT_EQ(app.init(), "");
  ScreenFit fit;
  fit.view = {0, 0, 64, 96};
  ASSERT_EQ(app.open_window(fit, "test"), "");
  Draw& d = app.draw();
  const auto* frames = dynamic_cast<const DeferredDraw*>(&d);
  ASSERT_NE(frames, nullptr);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string shot = dir + "/zl_app_" + std::to_string(getpid()) + ".png";
  InputState input;
  long frame = 0, drawn_at_shot = 0, drawn_at_resize = 0;
  app.run(
      input,
      [&](bool) {
        d.begin_frame();
        d.rect(0, 0, 64, 96, Colour{10, 200, 30}, 1);
        d.end_frame();
        if (frame == 5) {
          drawn_at_shot = frames->drawn();
          app.screenshots().save_png(shot);
        }
        if (frame == 10) {
          drawn_at_resize = frames->drawn();
          SDL_SetWindowSize(SDL_GetWindowFromID(1), 128, 192);
        }
        ++frame;
        return true;
      },
      20);
  EXPECT_EQ(drawn_at_shot, 1) << "five identical frames, drawn once";
  EXPECT_EQ(drawn_at_resize, 2) << "the screenshot of a frame not drawn draws it again";
  EXPECT_EQ(middle(shot), (Colour{10, 200, 30}));
  EXPECT_EQ(frames->drawn(), 3) << "and so does a resize, at the new size";
  std::filesystem::remove(shot);

  // The window losing focus, or going out of sight, reaches the next step as
  // one frame's suspension (a running round pauses on it).
  std::vector<long> suspended;
  frame = 0;
  app.run(
      input,
      [&](bool) {
        if (input.suspended) suspended.push_back(frame);
        if (frame == 3 || frame == 6) {
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          e.window.windowID = 1;
          e.window.event = frame == 3 ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_HIDDEN;
          SDL_PushEvent(&e);
        }
        ++frame;
        return true;
      },
      10);
  EXPECT_EQ(suspended, (std::vector<long>{4, 7}));
}

// Without a pad the loop looks for one only now and then; once one is open
// its buttons are read at every step, so a press reaches the next step.
TEST(SdlAppTest, APadPluggedInWhileRunningIsReadAtEveryStep) {
  const Env video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software");
  // The offscreen window never has the keyboard's focus, without which SDL drops pad presses.
  const Env background("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  SdlApp app(test::assets());
  ASSERT_EQ(app.init(), "");
  ScreenFit fit;
  fit.view = {0, 0, 64, 96};
  ASSERT_EQ(app.open_window(fit, "test"), "");
  Draw& d = app.draw();
  InputState input;
  SDL_Joystick* pad = nullptr;
  std::vector<long> pressed, released;
  long frame = 0;
  app.run(
      input,
      [&](bool) {
        d.begin_frame();
        d.end_frame();
        if (input.keys_pressed.count("PAD_A")) pressed.push_back(frame);
        if (input.keys_released.count("PAD_A")) released.push_back(frame);
        if (frame == 2) {
          SDL_VirtualJoystickDesc desc{};
          desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
          desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
          desc.naxes = SDL_CONTROLLER_AXIS_MAX;
          desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
          const int index = SDL_JoystickAttachVirtualEx(&desc);
          pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        }
        if (pad && (frame == 6 || frame == 9))
          SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, frame == 6 ? 1 : 0);
        ++frame;
        return true;
      },
      14);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  EXPECT_EQ(pressed, (std::vector<long>{7}));
  EXPECT_EQ(released, (std::vector<long>{10}));
  SDL_JoystickClose(pad);
}

// The window reports the pointer in its own pixels; a drag on scrolling
// content still moves it 1:1 with the finger in view units, whatever the
// window's pixels per view pixel and however often the pointer reports.
TEST(SdlAppTest, ADragFollowsTheFingerAtEveryWindowScaleAndReportRate) {
  const Env video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software");
  struct Case {
    double ratio;  // window pixels per view pixel
    int every;     // the pointer reports every so many frames
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{2.625, 1}, Case{3, 2}, Case{2, 3}}) {
    SCOPED_TRACE("ratio " + std::to_string(c.ratio) + ", every " + std::to_string(c.every));
    SdlApp app(test::assets());
    ASSERT_EQ(app.init(), "");
    ScreenFit fit;
    fit.view = {0, 0, 100, 200};
    fit.window_set = true;
    fit.window = {0, 0, 100 * c.ratio, 200 * c.ratio};
    ASSERT_EQ(app.open_window(fit, "drag"), "");
    KineticScroll k;
    k.enable_scrolling();
    Rect view{0, 1000, 100, 200};
    InputState input;
    const auto at = [&](double view_y) { return static_cast<int>(std::lround(view_y * c.ratio)); };
    const auto push = [](Uint32 type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.state = SDL_BUTTON_LMASK;
      } else {
        e.button.x = x, e.button.y = y, e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      }
      SDL_PushEvent(&e);
    };
    double finger = 180;  // view units, 2.5 a frame upwards
    long frame = 0;
    app.run(
        input,
        [&](bool) {
          k.scroll(input, view, 0, 0, 100, 5000, 2, KineticScroll::kVertical);
          // What the pointer does next arrives before the next frame.
          if (frame == 0) push(SDL_MOUSEBUTTONDOWN, at(50), at(finger));
          if (frame > 0 && frame <= 48) {
            finger -= 2.5;
            if (frame % c.every == 0) push(SDL_MOUSEMOTION, at(50), at(finger));
          }
          ++frame;
          return true;
        },
        51);
    EXPECT_NEAR(view.y - 1000, 180 - finger, 1.0);
  }
}

// A window or renderer that SDL cannot make ends the game at once, saying
// why, rather than playing on where nobody sees it.
TEST(SdlAppTest, AWindowOrRendererThatCannotBeMadeEndsTheGameWithAReason) {
  const std::string dir =
      std::filesystem::temp_directory_path().string() + "/zl_nowin_" + std::to_string(getpid());
  for (const std::string fault : {"window", "renderer"}) {
    SCOPED_TRACE(fault);
    // The fault library comes first, even before a sanitizer's runtime.
    const std::string cmd = "ZL_FAULT=" + fault +
                            " LD_PRELOAD=" ZL_NO_WINDOW
                            " ASAN_OPTIONS=verify_asan_link_order=0 SDL_VIDEODRIVER=offscreen "
                            "SDL_AUDIODRIVER=dummy " ZL_BINARY " --frames 600 --save-dir " +
                            dir + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::string want = fault == "window" ? "zindaloo: cannot open a window: Couldn't create"
                                               : "zindaloo: cannot draw in the window: Couldn't";
    EXPECT_NE(out.find(want), std::string::npos) << out;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zl
