// Preloaded into the game by a test: SDL cannot make the window (ZL_FAULT=window)
// or its renderer (ZL_FAULT=renderer), as on a machine whose driver refuses.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace {
bool fault(const char* what) {
  const char* f = std::getenv("ZL_FAULT");
  return f && std::strcmp(f, what) == 0;
}
template <class F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" {

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  if (fault("window")) {
    SDL_SetError("Couldn't create window");
    return nullptr;
  }
  using Fn = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
  return real<Fn>("SDL_CreateWindow")(title, x, y, w, h, flags);
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  if (fault("renderer")) {
    SDL_SetError("Couldn't create renderer");
    return nullptr;
  }
  using Fn = SDL_Renderer* (*)(SDL_Window*, int, Uint32);
  return real<Fn>("SDL_CreateRenderer")(window, index, flags);
}
}
