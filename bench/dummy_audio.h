#pragma once
// Benches measure drawing and loading, not a sound card: without a device SDL
// cannot open audio at all. SDL's dummy driver stands in unless one is asked for.
#include <stdlib.h>

namespace zl::bench {

inline void use_dummy_audio_unless_asked() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace zl::bench
