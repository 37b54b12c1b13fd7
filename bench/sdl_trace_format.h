#pragma once
// The record of a program's SDL render and mixer calls, as the tracing library
// writes it and the replay reads it: a magic line, then records of one op byte,
// a 32-bit payload length and the payload (the call's arguments as SDL got
// them, with textures, chunks and music as numbers given in creation order; 0
// is none or the window).
#include <cstdint>
#include <cstring>

namespace zl::trace {

inline constexpr char kMagic[8] = {'Z', 'L', 'T', 'R', 'A', 'C', 'E', '1'};

enum Op : std::uint8_t {
  kHint = 1,        // name '\0' value '\0'
  kWindow,          // int w, h; Uint32 flags
  kRenderer,        // int index; Uint32 flags
  kTexturePixels,   // u32 id, format; int access, w, h; u32 blend; pixels (w * bpp per row)
  kTextureNew,      // u32 id, format; int access, w, h
  kTextureDestroy,  // u32 id
  kTextureColour,   // u32 id; u8 r, g, b
  kTextureAlpha,    // u32 id; u8 a
  kTextureBlend,    // u32 id; u32 mode
  kTextureScale,    // u32 id; u32 mode
  kDrawColour,      // u8 r, g, b, a
  kDrawBlend,       // u32 mode
  kClear,           // -
  kFillRect,        // u8 has; SDL_Rect
  kFillRectF,       // u8 has; SDL_FRect
  kCopy,            // u32 id; u8 has_src; SDL_Rect src; u8 has_dst; SDL_Rect dst
  kCopyF,           // u32 id; u8 has_src; SDL_Rect src; u8 has_dst; SDL_FRect dst
  kCopyEx,          // as kCopy; double angle; u8 has_centre; SDL_Point; u32 flip
  kCopyExF,         // as kCopyF; double angle; u8 has_centre; SDL_FPoint; u32 flip
  kGeometry,        // u32 id; int nv; SDL_Vertex[nv]; int ni; int[ni]
  kTarget,          // u32 id
  kViewport,        // u8 has; SDL_Rect
  kClip,            // u8 has; SDL_Rect
  kPresent,         // u64 hash of the output's pixels before the present (0: not taken)
  kMark,            // int: what the traced program says its next step is (-1: nothing)
  // The mixer: the device, the sounds loaded from files, what plays and stops.
  kAudioOpen,       // int frequency; u16 format; int channels, chunk size
  kAudioChannels,   // int n (Mix_AllocateChannels)
  kAudioReserve,    // int n (Mix_ReserveChannels)
  kChunkLoad,       // u32 id; path '\0' (Mix_LoadWAV)
  kMusicLoad,       // u32 id; path '\0' (Mix_LoadMUS)
  kChunkPlay,       // int channel; u32 id; int loops (Mix_PlayChannel)
  kMusicPlay,       // u32 id; int loops (Mix_PlayMusic)
  kChannelHalt,     // int channel
  kChannelPause,    // int channel
  kChannelResume,   // int channel
  kMusicHalt,       // -
  kMusicPause,      // -
  kMusicResume,     // -
  kChannelPlaying,  // int channel (Mix_Playing, a query the program made)
  kChannelChunk,    // int channel (Mix_GetChunk, a query)
  kMusicPlaying,    // - (Mix_PlayingMusic, a query)
};

// A pointer argument as stored: a flag, then the value (zeros when null).
template <class T>
struct Opt {
  std::uint8_t has;
  T v;
};
template <class T>
Opt<T> opt(const T* p) {
  Opt<T> o;
  std::memset(&o, 0, sizeof o);  // padding too: frames are compared byte for byte
  o.has = p != nullptr;
  if (p) o.v = *p;
  return o;
}

// FNV-1a over the output's rows, the same in the tracer and the replay.
inline std::uint64_t pixel_hash(const std::uint32_t* px, int w, int h) {
  std::uint64_t x = 1469598103934665603ull;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    x ^= px[i];
    x *= 1099511628211ull;
  }
  return x == 0 ? 1 : x;
}

}  // namespace zl::trace
