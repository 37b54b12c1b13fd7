// Display fitting for the three kinds.
#include "screens/resize.h"

#include <gtest/gtest.h>

#include "test_game.h"

namespace zl {
namespace {

// Checks how fit_display turns a platform kind and a display size into the view, port, window and
// surface rectangles, and when a running game applies that fit. The table calls the function
// directly. The other tests build a whole test::TestGame, then read the fit back through W() or
// the frame dump.
TEST(ResizeTest, FitsEachKindAsItsTableSays) {
  struct Case {
    PlatformKind kind;
    double dw, dh;
    Rect view, port, window;
    bool window_set;
    Rect surface;
  };
  // Where a window is set it is centred on the display: at 1920 x 1080 a 640 x 960 port gives left
  // (1920 - 640) / 2 = 640 and top (1080 - 960) / 2 = 60. A port larger than the display gives
  // negative offsets, as in (600 - 960) / 2 = -180.
  const Case cases[] = {
      {PlatformKind::Desktop,
       1920,
       1080,
       {0, 0, 640, 960},
       {0, 0, 640, 960},
       {640, 60, 640, 960},
       true,
       {0, 0, 1920, 1080}},
      {PlatformKind::Desktop,
       800,
       600,
       {0, 0, 640, 960},
       {0, 0, 640, 960},
       {80, -180, 640, 960},
       true,
       {0, 0, 800, 600}},
      {PlatformKind::IOS,
       320,
       480,
       {0, 0, 320, 480},
       {0, 0, 640, 960},
       {-160, -240, 640, 960},
       true,
       {0, 0, 320, 480}},
      {PlatformKind::IOS,
       1334,
       750,
       {0, 0, 1334, 750},
       {0, 0, 750, 1334},
       {292, -292, 750, 1334},
       true,
       {0, 0, 1334, 750}},
      {PlatformKind::IOS,
       750,
       1334,
       {0, 0, 750, 1334},
       {0, 0, 750, 1334},
       {0, 0, 750, 1334},
       true,
       {0, 0, 750, 1334}},
      {PlatformKind::Android,
       1080,
       1920,
       {0, 0, 720, 1280},
       {0, 0, 720, 1280},
       {0, 0, 720, 1280},
       false,
       {0, 0, 720, 1280}},
      {PlatformKind::Android,
       720,
       1280,
       {0, 0, 720, 1280},
       {0, 0, 720, 1280},
       {0, 0, 720, 1280},
       false,
       {0, 0, 720, 1280}},
      {PlatformKind::Android,
       800,
       1280,
       {0, 0, 800, 1280},
       {0, 0, 800, 1280},
       {0, 0, 800, 1280},
       false,
       {0, 0, 800, 1280}},
  };
  for (const Case& c : cases) {
    const ScreenFit f = fit_display(c.kind, c.dw, c.dh);
    SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.dw));
    EXPECT_EQ(f.view, c.view);
    EXPECT_EQ(f.port, c.port);
    EXPECT_EQ(f.window_set, c.window_set);
    // The Android rows set no window, so their window rectangle is filler and is not compared.
    if (c.window_set) {
      EXPECT_EQ(f.window, c.window);
    }
    EXPECT_EQ(f.surface, c.surface);
  }
}

TEST(ResizeTest, RunsOncePerRunNotAtASceneRestart) {
  test::TestGame t(PlatformKind::IOS, 320, 480);
  EXPECT_DOUBLE_EQ(t.g->W(), 320);
  t.g->screen.display_w = 1000;  // a later restart must not fit again
  t.g->engine.request_scene_restart();
  t.run(1);
  EXPECT_DOUBLE_EQ(t.g->W(), 320);
  // A game restart does fit again, so the width changed above shows up now.
  t.g->engine.request_game_restart();
  t.run(1);
  EXPECT_DOUBLE_EQ(t.g->W(), 1000);
}

TEST(ResizeTest, TheDumpShowsNoWindowWhereNoneWasSet) {
  test::TestGame android(PlatformKind::Android, 1080, 1920);
  EXPECT_TRUE(dump_frame(*android.g, 0, {}, {})["window"].is_null());
  test::TestGame ios(PlatformKind::IOS, 750, 1334);
  const Json w = dump_frame(*ios.g, 0, {}, {})["window"];
  EXPECT_EQ(w["w"], 750);
  EXPECT_EQ(w["left"], 0);
}

}  // namespace
}  // namespace zl
