/*
 * Wraps SDL calls for folders, fatal errors and sound lengths. Memory that SDL allocates is copied
 * or measured and then freed before each function returns, so callers never own any of it.
 */
#include "platform/sdl/sdl_support.h"

#include <SDL.h>

#include <cstdio>

#include "platform/console.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace zl {

std::string user_data_dir() {
  char* p = SDL_GetPrefPath("zindaloo", "zindaloo");
  if (!p) return "";
  std::string s(p);
  SDL_free(p);
  return s;
}

std::string executable_dir() {
  char* p = SDL_GetBasePath();
  if (!p) return "";
  std::string s(p);
  SDL_free(p);
  return s;
}

void tell_fatal(const std::string& reason) {
  std::fprintf(stderr, "zindaloo: %s\n", reason.c_str());
#ifdef _WIN32
  // The box blocks until it is dismissed, so it is shown only when standard error is not
  // redirected.
  if (!error_output_redirected()) {
    const std::string text = "Zindaloo cannot start.\n\n" + reason;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zindaloo", text.c_str(), nullptr);
  }
#elif defined(__EMSCRIPTEN__)
  web::cannot_start();  // the page says so in words, without the reason's paths
#endif
}

std::array<long, idx(Sound::Count)> sound_lengths(const AssetTable& assets, int frame_rate) {
  std::array<long, idx(Sound::Count)> out{};
  for (int i = 0; i < idx(Sound::Count); ++i) {
    SDL_AudioSpec format;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    const std::string path = assets.dir() + "/" + assets.sound_file(static_cast<Sound>(i));
    // A file that fails to load keeps the 0 from out{}, and the rest are still measured.
    if (!SDL_LoadWAV(path.c_str(), &format, &buf, &len)) continue;
    // Bytes for one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4.
    const long frame_bytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frame_bytes > 0 && format.freq > 0)
      out[i] = static_cast<long>(static_cast<double>(len) / frame_bytes / format.freq * frame_rate);
    SDL_FreeWAV(buf);
  }
  return out;
}

}  // namespace zl
