// SDL alone drawing what a traced program drew (see sdl_trace.cpp): the same
// hints, window, renderer, textures, modes, rectangles, geometry and targets,
// presenting where the program presented, one traced step per 60 Hz tick. It
// plays what the program played too: the same audio device, the same sound
// files, started, paused and stopped at the same steps.
// Prints the CPU time per step for each mark, the floor a game drawing these
// frames cannot go under. It asserts nothing.
//
//   zindaloo_sdl_replay TRACE [--dedupe [--idle]] [--check]
//
// --dedupe skips a frame (its calls up to the present) whose draw calls are
// byte for byte those of the last frame shown: the least any program showing
// these frames (and playing this sound) must do. --idle also sleeps through
// the steps left with nothing to do, waking only for one that presents or
// tells the mixer something: the least CPU a window showing these frames can
// take while the screen stands still. --check hashes the output before every present and
// compares it with the traced program's (traced with ZL_SDL_TRACE_CHECK=1).
// Steps with mark -1 (between the measured parts) run without pacing.
// Output: one line "mark M cpu_ms F frames N presents P" for each mark, and
// "check presents N same S" with --check. SDL's dummy audio driver plays the
// sound unless SDL_AUDIODRIVER names another, as in the benches. With
// ZL_BENCH_TIMES=1 it also prints on standard error when each mark starts, on
// the monotonic clock (for perf report --time, as the render bench's --game).
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "dummy_audio.h"
#include "sdl_trace_format.h"

using namespace zl::trace;

namespace {

struct Record {
  Op op;
  const unsigned char* p;
  std::uint32_t n;
};

// Reads payload fields in order.
struct Reader {
  const unsigned char* p;
  template <class T>
  T get() {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
  }
  template <class T>
  const T* opt(T& v) {
    const auto o = get<Opt<T>>();
    v = o.v;
    return o.has ? &v : nullptr;
  }
};

double monotonic_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool draws(Op op) {
  return op >= kDrawColour && op <= kClip;
}

struct Player {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::map<std::uint32_t, SDL_Texture*> textures;
  std::map<std::uint32_t, Mix_Chunk*> chunks;
  std::map<std::uint32_t, Mix_Music*> music;
  bool audio = false;
  bool check = false;
  long checked = 0, same = 0;

  SDL_Texture* tex(std::uint32_t id) {
    auto it = textures.find(id);
    return it == textures.end() ? nullptr : it->second;
  }

  void run(const Record& rec, bool skip_draws) {
    Reader r{rec.p};
    if (skip_draws && (draws(rec.op) || rec.op == kPresent)) return;
    switch (rec.op) {
      case kHint: {
        const char* name = reinterpret_cast<const char*>(rec.p);
        SDL_SetHint(name, name + std::strlen(name) + 1);
        break;
      }
      case kWindow: {
        const int w = r.get<int>(), h = r.get<int>();
        const auto flags = r.get<Uint32>();
        if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("SDL replay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, flags);
        break;
      }
      case kRenderer: {
        const int index = r.get<int>();
        const auto flags = r.get<Uint32>();
        renderer = SDL_CreateRenderer(window, index, flags);
        if (!renderer) {
          std::fprintf(stderr, "replay: no renderer: %s\n", SDL_GetError());
          std::exit(1);
        }
        break;
      }
      case kTexturePixels: {
        const auto id = r.get<std::uint32_t>(), format = r.get<std::uint32_t>();
        const int access = r.get<int>(), w = r.get<int>(), h = r.get<int>();
        const auto blend = r.get<std::uint32_t>();
        SDL_Texture* t = SDL_CreateTexture(renderer, format, access, w, h);
        if (t) {
          SDL_UpdateTexture(t, nullptr, r.p, w * static_cast<int>(SDL_BYTESPERPIXEL(format)));
          SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(blend));
        }
        textures[id] = t;
        break;
      }
      case kTextureNew: {
        const auto id = r.get<std::uint32_t>(), format = r.get<std::uint32_t>();
        const int access = r.get<int>(), w = r.get<int>(), h = r.get<int>();
        textures[id] = SDL_CreateTexture(renderer, format, access, w, h);
        break;
      }
      case kTextureDestroy: {
        const auto id = r.get<std::uint32_t>();
        if (SDL_Texture* t = tex(id)) SDL_DestroyTexture(t);
        textures.erase(id);
        break;
      }
      case kTextureColour: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        const auto cr = r.get<Uint8>(), g = r.get<Uint8>(), b = r.get<Uint8>();
        SDL_SetTextureColorMod(t, cr, g, b);
        break;
      }
      case kTextureAlpha: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_SetTextureAlphaMod(t, r.get<Uint8>());
        break;
      }
      case kTextureBlend: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(r.get<std::uint32_t>()));
        break;
      }
      case kTextureScale: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_SetTextureScaleMode(t, static_cast<SDL_ScaleMode>(r.get<std::uint32_t>()));
        break;
      }
      case kDrawColour: {
        const auto cr = r.get<Uint8>(), g = r.get<Uint8>(), b = r.get<Uint8>(), a = r.get<Uint8>();
        SDL_SetRenderDrawColor(renderer, cr, g, b, a);
        break;
      }
      case kDrawBlend:
        SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(r.get<std::uint32_t>()));
        break;
      case kClear:
        SDL_RenderClear(renderer);
        break;
      case kFillRect: {
        SDL_Rect v;
        SDL_RenderFillRect(renderer, r.opt(v));
        break;
      }
      case kFillRectF: {
        SDL_FRect v;
        SDL_RenderFillRectF(renderer, r.opt(v));
        break;
      }
      case kCopy: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_Rect s, d;
        const SDL_Rect* sp = r.opt(s);
        SDL_RenderCopy(renderer, t, sp, r.opt(d));
        break;
      }
      case kCopyF: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_Rect s;
        SDL_FRect d;
        const SDL_Rect* sp = r.opt(s);
        SDL_RenderCopyF(renderer, t, sp, r.opt(d));
        break;
      }
      case kCopyEx: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_Rect s, d;
        SDL_Point c;
        const SDL_Rect* sp = r.opt(s);
        const SDL_Rect* dp = r.opt(d);
        const auto angle = r.get<double>();
        const SDL_Point* cp = r.opt(c);
        SDL_RenderCopyEx(renderer, t, sp, dp, angle, cp,
                         static_cast<SDL_RendererFlip>(r.get<std::uint32_t>()));
        break;
      }
      case kCopyExF: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        SDL_Rect s;
        SDL_FRect d;
        SDL_FPoint c;
        const SDL_Rect* sp = r.opt(s);
        const SDL_FRect* dp = r.opt(d);
        const auto angle = r.get<double>();
        const SDL_FPoint* cp = r.opt(c);
        SDL_RenderCopyExF(renderer, t, sp, dp, angle, cp,
                          static_cast<SDL_RendererFlip>(r.get<std::uint32_t>()));
        break;
      }
      case kGeometry: {
        SDL_Texture* t = tex(r.get<std::uint32_t>());
        const int nv = r.get<int>();
        const auto* v = reinterpret_cast<const SDL_Vertex*>(r.p);
        r.p += sizeof(SDL_Vertex) * static_cast<std::size_t>(nv);
        const int ni = r.get<int>();
        const auto* idx = reinterpret_cast<const int*>(r.p);
        SDL_RenderGeometry(renderer, t, v, nv, ni > 0 ? idx : nullptr, ni);
        break;
      }
      case kTarget:
        SDL_SetRenderTarget(renderer, tex(r.get<std::uint32_t>()));
        break;
      case kViewport: {
        SDL_Rect v;
        SDL_RenderSetViewport(renderer, r.opt(v));
        break;
      }
      case kClip: {
        SDL_Rect v;
        SDL_RenderSetClipRect(renderer, r.opt(v));
        break;
      }
      case kPresent: {
        const auto want = r.get<std::uint64_t>();
        if (check && want != 0) {
          SDL_Rect vp;
          SDL_RenderGetViewport(renderer, &vp);
          std::vector<std::uint32_t> px(static_cast<std::size_t>(vp.w) * vp.h);
          ++checked;
          if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(),
                                   vp.w * 4) == 0 &&
              pixel_hash(px.data(), vp.w, vp.h) == want)
            ++same;
        }
        SDL_RenderPresent(renderer);
        break;
      }
      case kAudioOpen: {
        const int freq = r.get<int>();
        const auto format = r.get<Uint16>();
        const int channels = r.get<int>(), chunk = r.get<int>();
        if (!SDL_WasInit(SDL_INIT_AUDIO)) SDL_InitSubSystem(SDL_INIT_AUDIO);
        audio = Mix_OpenAudio(freq, format, channels, chunk) == 0;
        if (!audio) std::fprintf(stderr, "replay: no audio: %s\n", Mix_GetError());
        break;
      }
      case kAudioChannels:
        Mix_AllocateChannels(r.get<int>());
        break;
      case kAudioReserve:
        Mix_ReserveChannels(r.get<int>());
        break;
      case kChunkLoad: {
        const auto id = r.get<std::uint32_t>();
        chunks[id] = Mix_LoadWAV(reinterpret_cast<const char*>(r.p));
        break;
      }
      case kMusicLoad: {
        const auto id = r.get<std::uint32_t>();
        music[id] = Mix_LoadMUS(reinterpret_cast<const char*>(r.p));
        break;
      }
      case kChunkPlay: {
        const int channel = r.get<int>();
        const auto it = chunks.find(r.get<std::uint32_t>());
        const int loops = r.get<int>();
        Mix_PlayChannel(channel, it == chunks.end() ? nullptr : it->second, loops);
        break;
      }
      case kMusicPlay: {
        const auto it = music.find(r.get<std::uint32_t>());
        const int loops = r.get<int>();
        Mix_PlayMusic(it == music.end() ? nullptr : it->second, loops);
        break;
      }
      case kChannelHalt:
        Mix_HaltChannel(r.get<int>());
        break;
      case kChannelPause:
        Mix_Pause(r.get<int>());
        break;
      case kChannelResume:
        Mix_Resume(r.get<int>());
        break;
      case kMusicHalt:
        Mix_HaltMusic();
        break;
      case kMusicPause:
        Mix_PauseMusic();
        break;
      case kMusicResume:
        Mix_ResumeMusic();
        break;
      case kChannelPlaying:
        Mix_Playing(r.get<int>());
        break;
      case kChannelChunk:
        Mix_GetChunk(r.get<int>());
        break;
      case kMusicPlaying:
        Mix_PlayingMusic();
        break;
      case kMark:
        break;
    }
  }
};

// Whether each frame (the records up to and including a present) draws just
// what the last frame shown drew.
std::vector<bool> repeated_frames(const std::vector<Record>& recs) {
  std::vector<bool> skip(recs.size(), false);
  std::string last, now;
  std::size_t first = 0;
  bool have_last = false;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (draws(recs[i].op)) {
      now.push_back(static_cast<char>(recs[i].op));
      now.append(reinterpret_cast<const char*>(recs[i].p), recs[i].n);
    }
    if (recs[i].op != kPresent) continue;
    const bool same = have_last && now == last;
    for (std::size_t j = first; j <= i; ++j) skip[j] = same;
    if (!same) last.swap(now), have_last = true;
    now.clear();
    first = i + 1;
  }
  return skip;
}

}  // namespace

int main(int argc, char** argv) {
  zl::bench::use_dummy_audio_unless_asked();
  if (argc < 2) {
    std::fprintf(stderr, "usage: zindaloo_sdl_replay TRACE [--dedupe [--idle]] [--check]\n");
    return 2;
  }
  bool dedupe = false, idle = false;
  Player player;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dedupe") == 0) dedupe = true;
    if (std::strcmp(argv[i], "--idle") == 0) idle = dedupe = true;
    if (std::strcmp(argv[i], "--check") == 0) player.check = true;
  }
  std::vector<unsigned char> data;
  if (FILE* f = std::fopen(argv[1], "rb")) {
    unsigned char chunk[1 << 16];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
      data.insert(data.end(), chunk, chunk + n);
    std::fclose(f);
  }
  if (data.size() < sizeof kMagic || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) {
    std::fprintf(stderr, "replay: %s is not a trace\n", argv[1]);
    return 1;
  }
  std::vector<Record> recs;
  for (std::size_t at = sizeof kMagic; at + 5 <= data.size();) {
    std::uint32_t n;
    std::memcpy(&n, &data[at + 1], sizeof n);
    if (at + 5 + n > data.size()) break;
    recs.push_back({static_cast<Op>(data[at]), &data[at + 5], n});
    at += 5 + n;
  }
  const std::vector<bool> skip = dedupe ? repeated_frames(recs) : std::vector<bool>(recs.size());
  // Whether the step a mark starts does anything once repeated frames are
  // skipped. The last step of each mark wakes too, so that a sleep through a
  // mark's steps ends in that mark and its CPU is counted for it.
  std::vector<bool> busy(recs.size(), false);
  for (std::size_t i = 0, mark = recs.size(); i < recs.size(); ++i) {
    const Op op = recs[i].op;
    if (op == kMark) {
      if (mark < recs.size() && Reader{recs[mark].p}.get<int>() != Reader{recs[i].p}.get<int>())
        busy[mark] = true;
      mark = i;
    } else if (mark < recs.size() && !(skip[i] && (draws(op) || op == kPresent))) {
      busy[mark] = true;
    }
  }

  struct Figures {
    double cpu = 0;
    long frames = 0, presents = 0;
  };
  std::map<int, Figures> fig;
  const char* times = std::getenv("ZL_BENCH_TIMES");
  const bool tell_times = times && *times && *times != '0';
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 next = 0;
  int last = -1;
  double cpu0 = 0;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (recs[i].op == kMark) {
      const int mark = Reader{recs[i].p}.get<int>();
      // One traced step per tick, as the program's loop ran them.
      const bool asleep = idle && mark >= 0 && next != 0 && !busy[i];
      if (asleep) {
        next += freq / 60;  // nothing to do: the tick passes asleep
      } else if (mark >= 0 && next != 0) {
        // Sleeps as the game's loop sleeps: whole milliseconds, at least one.
        Uint64 now;
        while ((now = SDL_GetPerformanceCounter()) < next)
          SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq + 1));
        next += freq / 60;
        if (now > next + freq / 10) next = now;  // stalled: start the ticks again
      } else if (mark >= 0) {
        next = SDL_GetPerformanceCounter() + freq / 60;
      }
      SDL_Event e;
      while (!asleep && SDL_PollEvent(&e)) {
      }
      const double cpu = cpu_seconds();
      if (last >= 0 && mark == last) {
        fig[mark].cpu += cpu - cpu0;
        ++fig[mark].frames;
      }
      cpu0 = cpu;
      if (tell_times && mark != last)
        std::fprintf(stderr, "start %d %.6f\n", mark, monotonic_seconds());
      last = mark;
      continue;
    }
    if (recs[i].op == kPresent && !skip[i] && last >= 0) ++fig[last].presents;
    player.run(recs[i], skip[i]);
  }
  for (const auto& [mark, f] : fig)
    std::printf("mark %d cpu_ms %.4f frames %ld presents %ld\n", mark,
                f.frames ? f.cpu * 1000 / static_cast<double>(f.frames) : 0.0, f.frames,
                f.presents);
  if (player.check) std::printf("check presents %ld same %ld\n", player.checked, player.same);
  for (auto& [id, t] : player.textures)
    if (t) SDL_DestroyTexture(t);
  if (player.audio) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, m] : player.music)
      if (m) Mix_FreeMusic(m);
    for (auto& [id, c] : player.chunks)
      if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (player.renderer) SDL_DestroyRenderer(player.renderer);
  if (player.window) SDL_DestroyWindow(player.window);
  SDL_Quit();
  return 0;
}
