#include "screens/resize.h"

#include <utility>

#include "world/game.h"

namespace zl {

ScreenFit fit_display(PlatformKind kind, double dw, double dh) {
  const bool phone = kind == PlatformKind::IOS || kind == PlatformKind::Android;
  double pw = dw, ph = dh;
  if (dw > dh) std::swap(pw, ph);
  if (pw < 640) pw = 640;
  if (ph < 960) ph = 960;
  double vw = dw, vh = dh;
  if (!phone) pw = vw = 640, ph = vh = 960;

  ScreenFit f;
  f.display_w = dw;
  f.display_h = dh;
  f.view = {0, 0, vw, vh};
  f.port = {0, 0, pw, ph};
  double aw = dw, ah = dh;
  if (dw > 720 && dh > 1280) aw = 720, ah = 1280;
  if (kind == PlatformKind::Android) f.view = f.port = {0, 0, aw, ah};
  if (kind != PlatformKind::Android) {
    f.window = {dw / 2 - pw / 2, dh / 2 - ph / 2, pw, ph};
    f.window_set = true;
  } else {
    f.window_set = false;
    f.window = {0, 0, aw, ah};
  }
  f.surface = kind == PlatformKind::Android ? Rect{0, 0, aw, ah} : Rect{0, 0, dw, dh};
  return f;
}

void resize(Game& g) {
  g.screen = fit_display(g.kind, g.screen.display_w, g.screen.display_h);
  g.fitted = true;
}

// Sizes are fitted once per run, but every scene starts with the view at the
// origin: a restart from a scrolled shop must not leave the new scene scrolled.
void oResize::create(Game& g) {
  if (!g.fitted) resize(g);
  g.screen.view.x = g.screen.view.y = 0;
}

}  // namespace zl
