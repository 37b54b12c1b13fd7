// The window loop on SDL's offscreen driver: a still scene is drawn once, and
// what needs its pixels again (a screenshot, a resize) draws it again.
#include "platform/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/deferred_draw.h"
#include "test_game.h"

namespace zl {
namespace {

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
  struct Env {
    const char* name;
    const char* was = getenv(name);
    std::string before = was ? was : "";
    Env(const char* n, const char* value) : name(n) { setenv(name, value, 1); }
    ~Env() { was ? setenv(name, before.c_str(), 1) : unsetenv(name); }
  };
  const Env video("SDL_VIDEODRIVER", "offscreen"), render("SDL_RENDER_DRIVER", "software");
  SdlApp app(test::assets());
  ASSERT_EQ(app.init(), "");
  ScreenFit fit;
  fit.view = {0, 0, 64, 96};
  app.open_window(fit, "test");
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

}  // namespace
}  // namespace zl
