#pragma once
// Draws, before the first frame, once each way the canvas draws on a GPU:
// each of SDL's shaders, with each blending, onto the window and into a text
// block. SDL compiles a shader and links it on first use, and in a browser
// each waits for the GPU process; done a step per frame while the page's
// loading screen still covers the canvas, they keep the first frame shown
// from waiting for all of them at once.
#include <SDL.h>

namespace zl {

class GpuWarmUp {
 public:
  explicit GpuWarmUp(SDL_Renderer* renderer) : renderer_(renderer) {}

  static constexpr int kSteps = 4;
  // Draws the next way; false once none is left.
  bool step();

 private:
  SDL_Renderer* renderer_;
  int next_ = 0;
};

}  // namespace zl
