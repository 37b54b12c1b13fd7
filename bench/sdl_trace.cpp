// An LD_PRELOAD library that records every SDL render call a program makes on
// its window's renderer, with the pixels of every texture it creates, and its
// calls to the mixer (the device, the sound files, what plays when), so that
// zindaloo_sdl_replay can draw the same frames and play the same sound with
// SDL alone.
//
//   LD_PRELOAD=libzindaloo_sdl_trace.so ZL_SDL_TRACE=out.trace program
//
// ZL_SDL_TRACE_CHECK=1 also stores a hash of the output's pixels before every
// present, which the replay compares with its own. A program may call
// zl_trace_mark(n) before each of its steps (a weak symbol it looks up) to say
// what the step is; the replay keeps the steps' pacing and reports per mark.
// Calls SDL makes to itself do not pass through here; only the program's do.
#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "sdl_trace_format.h"

using namespace zl::trace;

namespace {

// Stands in for SDL and mixer functions: each wrapper appends a record of its arguments to one
// memory buffer and passes the call on to the real function. The shared Tracer holds that buffer,
// the renderer being followed and the maps that turn texture and sound pointers into stable
// numbers. Wrappers whose call yields an object run the real function first, because they need its
// result, while drawing and playback are recorded before they are passed on. The buffer reaches
// the disk when the followed renderer is destroyed and again when the Tracer itself is.
struct Tracer {
  // The whole trace so far, magic included. It is not emptied by a flush, so a later flush
  // rewrites the file with everything from the start.
  std::vector<unsigned char> buf;
  SDL_Renderer* renderer = nullptr;  // the window's; others are not recorded
  // Live textures only: entries go when a texture or the renderer is destroyed, so an address SDL
  // hands out again gets a fresh number.
  std::unordered_map<SDL_Texture*, std::uint32_t> ids;
  // Starts at 1 because 0 stands for no texture. It is not reset with the renderer, so numbers do
  // not repeat within a trace.
  std::uint32_t next_id = 1;
  // Keyed by untyped pointer so that chunks and music share one run of numbers. A later load at a
  // reused address overwrites the old entry.
  std::unordered_map<const void*, std::uint32_t> sounds;  // chunks and music
  std::uint32_t next_sound = 1;
  bool check = false;
  const char* path = nullptr;

  Tracer() {
    path = std::getenv("ZL_SDL_TRACE");
    const char* c = std::getenv("ZL_SDL_TRACE_CHECK");
    // Only the first character counts: unset, empty or starting with 0 is off, anything else is
    // on.
    check = c && *c && *c != '0';
    // Reserves 16 MiB up front, so that the buffer is seldom moved while the program is being
    // timed by its frames.
    buf.reserve(1 << 24);
    buf.insert(buf.end(), kMagic, kMagic + sizeof kMagic);
  }
  ~Tracer() { flush(); }

  // Writes nothing when no path was given or when the buffer holds just the eight magic bytes, so
  // a program that made no recorded call leaves no file behind.
  void flush() {
    if (!path || buf.size() <= sizeof kMagic) return;
    if (FILE* f = std::fopen(path, "wb")) {
      std::fwrite(buf.data(), 1, buf.size(), f);
      std::fclose(f);
    }
  }

  // One record, its payload from the pieces given.
  struct Piece {
    // Borrowed, not copied: it has to stay valid only until record returns.
    const void* p;
    std::size_t n;
  };
  // The length comes before the payload, so the sizes are added up first. For kDrawColour four
  // one-byte pieces give a length of 4 and a record of 1 + 4 + 4 = 9 bytes; kClear has no pieces
  // and takes 5. The length is stored in the machine's own byte order.
  void record(Op op, std::initializer_list<Piece> pieces) {
    std::uint32_t len = 0;
    for (const Piece& pc : pieces) len += static_cast<std::uint32_t>(pc.n);
    buf.push_back(op);
    const auto* l = reinterpret_cast<const unsigned char*>(&len);
    buf.insert(buf.end(), l, l + sizeof len);
    for (const Piece& pc : pieces) {
      const auto* b = static_cast<const unsigned char*>(pc.p);
      buf.insert(buf.end(), b, b + pc.n);
    }
  }
  // The null test matters when no renderer is followed: without it a null argument would equal the
  // null member and be recorded.
  bool ours(SDL_Renderer* r) const { return r && r == renderer; }
  // Null and unknown sounds both give 0.
  std::uint32_t sound(const void* s) const {
    auto it = sounds.find(s);
    return it == sounds.end() ? 0 : it->second;
  }
  // Unlike sound, this tells null (0) from a texture that has no number, such as one made on
  // another renderer (0xffffffff).
  std::uint32_t id(SDL_Texture* t) const {
    if (!t) return 0;
    auto it = ids.find(t);
    return it == ids.end() ? 0xffffffffu : it->second;
  }
};

// Built on first use, so the environment is read at the first call that needs the tracer, and
// destroyed at normal exit, which writes the final file.
Tracer& tracer() {
  static Tracer t;
  return t;
}

// RTLD_NEXT searches the libraries after this one. An ordinary lookup could find the wrapper
// itself and recurse without end.
template <class T>
T real(const char* name) {
  return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}
// The static local keeps the address, so each wrapper looks its function up once, on its first
// call.
#define REAL(name) static const auto real_##name = real<decltype(&name)>(#name)

// Points at the argument instead of copying it. A temporary such as opt(rect) lives until the end
// of the full expression, by which time record has copied its bytes. The size is that of the
// static type, which is why enums are first put into a 32-bit variable.
template <class T>
Tracer::Piece of(const T& v) {
  return {&v, sizeof v};
}

// The mixer calls some of its own entry points; only the program's calls, the
// outermost, are recorded.
thread_local int mixer_depth = 0;
// Counts nesting for the length of a wrapper's scope, so it must be constructed before the real
// function is called. A mixer function that enters another wrapper finds the depth at 2 there, and
// the count is back at 1 when control returns. Copying is forbidden because a copy would decrement
// without having incremented.
struct MixerCall {
  MixerCall() { ++mixer_depth; }
  ~MixerCall() { --mixer_depth; }
  MixerCall(const MixerCall&) = delete;
  MixerCall& operator=(const MixerCall&) = delete;
  bool outermost() const { return mixer_depth == 1; }
};

// The size includes the terminating zero, so a reader can find the end of the string. The pointer
// must not be null.
Tracer::Piece text(const char* s) {
  return {s, std::strlen(s) + 1};
}
}  // namespace

extern "C" {

// Default visibility keeps the symbol findable by the program even in a build that hides symbols.
// The mark's place in the buffer ties it to the calls that follow.
__attribute__((visibility("default"))) void zl_trace_mark(int what) {
  tracer().record(kMark, {of(what)});
}

SDL_bool SDL_SetHint(const char* name, const char* value) {
  REAL(SDL_SetHint);
  if (name && value)
    tracer().record(kHint, {{name, std::strlen(name) + 1}, {value, std::strlen(value) + 1}});
  return real_SDL_SetHint(name, value);
}

// Recorded after the real call, so only windows that exist appear. Title and position are left
// out.
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  REAL(SDL_CreateWindow);
  SDL_Window* win = real_SDL_CreateWindow(title, x, y, w, h, flags);
  if (win) tracer().record(kWindow, {of(w), of(h), of(flags)});
  return win;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  REAL(SDL_CreateRenderer);
  SDL_Renderer* r = real_SDL_CreateRenderer(window, index, flags);
  // The first renderer created is followed until it is destroyed; after that the next one created
  // takes its place.
  if (r && !tracer().renderer) {
    tracer().renderer = r;
    tracer().record(kRenderer, {of(index), of(flags)});
  }
  return r;
}

void SDL_DestroyRenderer(SDL_Renderer* r) {
  REAL(SDL_DestroyRenderer);
  // Destroying a renderer frees its textures too, so their addresses must leave the map before SDL
  // can reuse them.
  if (tracer().ours(r)) {
    tracer().flush();
    tracer().renderer = nullptr;
    tracer().ids.clear();
  }
  real_SDL_DestroyRenderer(r);
}

// The texture is created first because SDL picks its format, and the recorded pixels have to be in
// that format.
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
  REAL(SDL_CreateTextureFromSurface);
  SDL_Texture* t = real_SDL_CreateTextureFromSurface(r, s);
  Tracer& tr = tracer();
  if (!t || !tr.ours(r)) return t;
  // What SDL uploaded: the surface in the texture's own format.
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  SDL_QueryTexture(t, &format, &access, &w, &h);
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  // SDL sets the blend mode itself while creating the texture, where no wrapper sees it, so it is
  // read back and stored with the pixels.
  SDL_GetTextureBlendMode(t, &blend);
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, format, 0);
  // Without converted pixels the texture gets no number, and draws that use it are recorded with
  // 0xffffffff.
  if (!conv) return t;
  const std::uint32_t id = tr.next_id++;
  tr.ids[t] = id;
  const int bpp = SDL_BYTESPERPIXEL(format);
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * bpp);
  SDL_LockSurface(conv);
  // Copied row by row because a surface may pad its rows. With 5 pixels of 3 bytes, a row fills 15
  // bytes here but can have a pitch of 16, so row 2 goes from offset 32 to offset 30.
  for (int y = 0; y < h; ++y)
    std::memcpy(
        px.data() + static_cast<std::size_t>(y) * w * bpp,
        static_cast<const unsigned char*>(conv->pixels) + static_cast<std::size_t>(y) * conv->pitch,
        static_cast<std::size_t>(w) * bpp);
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  const std::uint32_t b = blend;
  tr.record(kTexturePixels,
            {of(id), of(format), of(access), of(w), of(h), of(b), {px.data(), px.size()}});
  return t;
}

// Such a texture starts without defined contents, so its format, access and size are all there is
// to store.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
  REAL(SDL_CreateTexture);
  SDL_Texture* t = real_SDL_CreateTexture(r, format, access, w, h);
  Tracer& tr = tracer();
  if (!t || !tr.ours(r)) return t;
  const std::uint32_t id = tr.next_id++;
  tr.ids[t] = id;
  tr.record(kTextureNew, {of(id), of(format), of(access), of(w), of(h)});
  return t;
}

void SDL_DestroyTexture(SDL_Texture* t) {
  REAL(SDL_DestroyTexture);
  Tracer& tr = tracer();
  // The number is read before the entry is erased, and both happen before SDL frees the address.
  if (auto it = tr.ids.find(t); it != tr.ids.end()) {
    tr.record(kTextureDestroy, {of(it->second)});
    tr.ids.erase(it);
  }
  real_SDL_DestroyTexture(t);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
  REAL(SDL_SetTextureColorMod);
  Tracer& tr = tracer();
  // There is no renderer argument to compare, so having a number is what shows that the texture
  // belongs to the followed renderer. The other texture setters work the same way.
  if (tr.ids.count(t)) tr.record(kTextureColour, {of(tr.id(t)), of(r), of(g), of(b)});
  return real_SDL_SetTextureColorMod(t, r, g, b);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
  REAL(SDL_SetTextureAlphaMod);
  Tracer& tr = tracer();
  if (tr.ids.count(t)) tr.record(kTextureAlpha, {of(tr.id(t)), of(a)});
  return real_SDL_SetTextureAlphaMod(t, a);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  REAL(SDL_SetTextureBlendMode);
  Tracer& tr = tracer();
  const std::uint32_t m = mode;
  if (tr.ids.count(t)) tr.record(kTextureBlend, {of(tr.id(t)), of(m)});
  return real_SDL_SetTextureBlendMode(t, mode);
}

int SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode mode) {
  REAL(SDL_SetTextureScaleMode);
  Tracer& tr = tracer();
  const std::uint32_t m = mode;
  if (tr.ids.count(t)) tr.record(kTextureScale, {of(tr.id(t)), of(m)});
  return real_SDL_SetTextureScaleMode(t, mode);
}

int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 g, Uint8 b, Uint8 a) {
  REAL(SDL_SetRenderDrawColor);
  if (tracer().ours(r)) tracer().record(kDrawColour, {of(cr), of(g), of(b), of(a)});
  return real_SDL_SetRenderDrawColor(r, cr, g, b, a);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  REAL(SDL_SetRenderDrawBlendMode);
  const std::uint32_t m = mode;
  if (tracer().ours(r)) tracer().record(kDrawBlend, {of(m)});
  return real_SDL_SetRenderDrawBlendMode(r, mode);
}

int SDL_RenderClear(SDL_Renderer* r) {
  REAL(SDL_RenderClear);
  if (tracer().ours(r)) tracer().record(kClear, {});
  return real_SDL_RenderClear(r);
}

// A null rectangle means the whole target. It is stored with has at 0, which keeps it apart from a
// real rectangle of zeros.
int SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
  REAL(SDL_RenderFillRect);
  if (tracer().ours(r)) tracer().record(kFillRect, {of(opt(rect))});
  return real_SDL_RenderFillRect(r, rect);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  REAL(SDL_RenderFillRectF);
  if (tracer().ours(r)) tracer().record(kFillRectF, {of(opt(rect))});
  return real_SDL_RenderFillRectF(r, rect);
}

// With a 4-byte number and two 20-byte optional rectangles (a flag, 3 bytes of padding, 16 of
// values), the payload is 44 bytes.
int SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
  REAL(SDL_RenderCopy);
  Tracer& tr = tracer();
  if (tr.ours(r)) tr.record(kCopy, {of(tr.id(t)), of(opt(src)), of(opt(dst))});
  return real_SDL_RenderCopy(r, t, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  REAL(SDL_RenderCopyF);
  Tracer& tr = tracer();
  if (tr.ours(r)) tr.record(kCopyF, {of(tr.id(t)), of(opt(src)), of(opt(dst))});
  return real_SDL_RenderCopyF(r, t, src, dst);
}

// A null centre, which SDL takes as the middle of the destination, is stored as absent and not
// worked out here.
int SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst,
                     double angle, const SDL_Point* centre, SDL_RendererFlip flip) {
  REAL(SDL_RenderCopyEx);
  Tracer& tr = tracer();
  const std::uint32_t f = flip;
  if (tr.ours(r))
    tr.record(kCopyEx,
              {of(tr.id(t)), of(opt(src)), of(opt(dst)), of(angle), of(opt(centre)), of(f)});
  return real_SDL_RenderCopyEx(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
  REAL(SDL_RenderCopyExF);
  Tracer& tr = tracer();
  const std::uint32_t f = flip;
  if (tr.ours(r))
    tr.record(kCopyExF,
              {of(tr.id(t)), of(opt(src)), of(opt(dst)), of(angle), of(opt(centre)), of(f)});
  return real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int nv, const int* idx,
                       int ni) {
  REAL(SDL_RenderGeometry);
  Tracer& tr = tracer();
  if (tr.ours(r)) {
    // A null array counts as 0 whatever the caller passed, so no bytes are read through it. Each
    // count precedes its array: 4 vertices of 20 bytes and 6 indices give 4 + 4 + 80 + 4 + 24 =
    // 116 bytes.
    const int n_v = v ? nv : 0, n_i = idx ? ni : 0;
    tr.record(kGeometry, {of(tr.id(t)),
                          of(n_v),
                          {v, sizeof(SDL_Vertex) * static_cast<std::size_t>(n_v)},
                          of(n_i),
                          {idx, sizeof(int) * static_cast<std::size_t>(n_i)}});
  }
  return real_SDL_RenderGeometry(r, t, v, nv, idx, ni);
}

int SDL_SetRenderTarget(SDL_Renderer* r, SDL_Texture* t) {
  REAL(SDL_SetRenderTarget);
  Tracer& tr = tracer();
  if (tr.ours(r)) tr.record(kTarget, {of(tr.id(t))});
  return real_SDL_SetRenderTarget(r, t);
}

int SDL_RenderSetViewport(SDL_Renderer* r, const SDL_Rect* rect) {
  REAL(SDL_RenderSetViewport);
  if (tracer().ours(r)) tracer().record(kViewport, {of(opt(rect))});
  return real_SDL_RenderSetViewport(r, rect);
}

// Null switches clipping off, so it has to be recorded like any other rectangle.
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  REAL(SDL_RenderSetClipRect);
  if (tracer().ours(r)) tracer().record(kClip, {of(opt(rect))});
  return real_SDL_RenderSetClipRect(r, rect);
}

void SDL_RenderPresent(SDL_Renderer* r) {
  REAL(SDL_RenderPresent);
  Tracer& tr = tracer();
  if (tr.ours(r)) {
    std::uint64_t hash = 0;
    // Read before the real present, because the back buffer's contents are not defined afterwards.
    // Reading pixels back is slow, hence only on request.
    if (tr.check) {
      SDL_Rect vp;
      SDL_RenderGetViewport(r, &vp);
      std::vector<std::uint32_t> px(static_cast<std::size_t>(vp.w) * vp.h);
      // Rows are packed at 4 bytes a pixel, so a width of 640 gives a pitch of 2560. A failed read
      // leaves the hash at 0, which pixel_hash itself cannot return.
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), vp.w * 4) == 0)
        hash = pixel_hash(px.data(), vp.w, vp.h);
    }
    tr.record(kPresent, {of(hash)});
  }
  real_SDL_RenderPresent(r);
}

// The mixer.

int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
  REAL(Mix_OpenAudio);
  const MixerCall call;
  const int r = real_Mix_OpenAudio(frequency, format, channels, chunksize);
  // Tested after the real call: nested wrappers have left by then, so the depth again counts this
  // call alone. A failed open is not recorded.
  if (call.outermost() && r == 0)
    tracer().record(kAudioOpen, {of(frequency), of(format), of(channels), of(chunksize)});
  return r;
}

int Mix_AllocateChannels(int n) {
  REAL(Mix_AllocateChannels);
  const MixerCall call;
  if (call.outermost()) tracer().record(kAudioChannels, {of(n)});
  return real_Mix_AllocateChannels(n);
}

int Mix_ReserveChannels(int n) {
  REAL(Mix_ReserveChannels);
  const MixerCall call;
  if (call.outermost()) tracer().record(kAudioReserve, {of(n)});
  return real_Mix_ReserveChannels(n);
}

// Only the path is stored, exactly as given, and not the samples. Failed loads get no number.
Mix_Chunk* Mix_LoadWAV(const char* file) {
  REAL(Mix_LoadWAV);
  const MixerCall call;
  Mix_Chunk* c = real_Mix_LoadWAV(file);
  Tracer& tr = tracer();
  if (call.outermost() && c && file) {
    const std::uint32_t id = tr.next_sound++;
    tr.sounds[c] = id;
    tr.record(kChunkLoad, {of(id), text(file)});
  }
  return c;
}

Mix_Music* Mix_LoadMUS(const char* file) {
  REAL(Mix_LoadMUS);
  const MixerCall call;
  Mix_Music* m = real_Mix_LoadMUS(file);
  Tracer& tr = tracer();
  if (call.outermost() && m && file) {
    const std::uint32_t id = tr.next_sound++;
    tr.sounds[m] = id;
    tr.record(kMusicLoad, {of(id), text(file)});
  }
  return m;
}

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
  REAL(Mix_PlayChannel);
  const MixerCall call;
  Tracer& tr = tracer();
  // The channel is the one asked for, so -1 (the first free one) is stored as -1, and the channel
  // the mixer picks is not recorded.
  if (call.outermost()) tr.record(kChunkPlay, {of(channel), of(tr.sound(chunk)), of(loops)});
  return real_Mix_PlayChannel(channel, chunk, loops);
}

int Mix_PlayMusic(Mix_Music* music, int loops) {
  REAL(Mix_PlayMusic);
  const MixerCall call;
  Tracer& tr = tracer();
  if (call.outermost()) tr.record(kMusicPlay, {of(tr.sound(music)), of(loops)});
  return real_Mix_PlayMusic(music, loops);
}

// A channel of -1 means all of them, here and in Mix_Pause and Mix_Resume, and is stored
// unchanged.
int Mix_HaltChannel(int channel) {
  REAL(Mix_HaltChannel);
  const MixerCall call;
  if (call.outermost()) tracer().record(kChannelHalt, {of(channel)});
  return real_Mix_HaltChannel(channel);
}

void Mix_Pause(int channel) {
  REAL(Mix_Pause);
  const MixerCall call;
  if (call.outermost()) tracer().record(kChannelPause, {of(channel)});
  real_Mix_Pause(channel);
}

void Mix_Resume(int channel) {
  REAL(Mix_Resume);
  const MixerCall call;
  if (call.outermost()) tracer().record(kChannelResume, {of(channel)});
  real_Mix_Resume(channel);
}

int Mix_HaltMusic(void) {
  REAL(Mix_HaltMusic);
  const MixerCall call;
  if (call.outermost()) tracer().record(kMusicHalt, {});
  return real_Mix_HaltMusic();
}

void Mix_PauseMusic(void) {
  REAL(Mix_PauseMusic);
  const MixerCall call;
  if (call.outermost()) tracer().record(kMusicPause, {});
  real_Mix_PauseMusic();
}

void Mix_ResumeMusic(void) {
  REAL(Mix_ResumeMusic);
  const MixerCall call;
  if (call.outermost()) tracer().record(kMusicResume, {});
  real_Mix_ResumeMusic();
}

// Queries change nothing that is heard, but they are part of the program's mixer work. The answer
// is not stored.
int Mix_Playing(int channel) {
  REAL(Mix_Playing);
  const MixerCall call;
  if (call.outermost()) tracer().record(kChannelPlaying, {of(channel)});
  return real_Mix_Playing(channel);
}

Mix_Chunk* Mix_GetChunk(int channel) {
  REAL(Mix_GetChunk);
  const MixerCall call;
  if (call.outermost()) tracer().record(kChannelChunk, {of(channel)});
  return real_Mix_GetChunk(channel);
}

int Mix_PlayingMusic(void) {
  REAL(Mix_PlayingMusic);
  const MixerCall call;
  if (call.outermost()) tracer().record(kMusicPlaying, {});
  return real_Mix_PlayingMusic();
}

}  // extern "C"
