#pragma once
#include "platform/rect.h"

namespace zl {

enum class PlatformKind { Desktop, IOS, Android };

// The result of display fitting: which part of the scene is shown, where it
// goes on the drawing surface, the window and the surface size.
struct ScreenFit {
  double display_w = 640, display_h = 960;
  Rect view{0, 0, 640, 960};
  Rect port{0, 0, 640, 960};
  Rect window{0, 0, 640, 960};
  bool window_set = false;  // Android has no window of its own
  Rect surface{0, 0, 640, 960};
};

}  // namespace zl
