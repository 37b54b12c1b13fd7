#include "platform/sdl/gpu_warm_up.h"

#include "platform/sdl/sdl_canvas.h"

namespace zl {

namespace {

constexpr int kSide = 4;

// A white texture as the canvas makes them: from a surface of that format,
// smooth when scaled.
SDL_Texture* texture_of(SDL_Renderer* r, Uint32 format) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, format);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

void copy(SDL_Renderer* r, SDL_Texture* t, SDL_BlendMode mode) {
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureAlphaMod(t, mode == SDL_BLENDMODE_NONE ? 255 : 128);
  const SDL_Rect dst{0, 0, 2, 2};
  SDL_RenderCopy(r, t, nullptr, &dst);
}

}  // namespace

bool GpuWarmUp::step() {
  if (next_ >= kSteps) return false;
  SDL_Renderer* r = renderer_;
  switch (next_++) {
    case 0: {  // fills
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
      const SDL_Rect dst{0, 0, 2, 2};
      SDL_RenderFillRect(r, &dst);
      break;
    }
    case 1:  // sheets with alpha (as the image loader gives them) and texts
      if (SDL_Texture* t = texture_of(r, SDL_PIXELFORMAT_RGBA32)) {
        copy(r, t, SDL_BLENDMODE_BLEND);
        SDL_DestroyTexture(t);
      }
      break;
    case 2: {  // sheets without alpha, copied unblended
      const Uint32 f = SdlCanvas::opaque_format(r);
      if (SDL_Texture* t =
              texture_of(r, f == SDL_PIXELFORMAT_UNKNOWN ? Uint32{SDL_PIXELFORMAT_RGB888} : f)) {
        copy(r, t, SDL_BLENDMODE_NONE);
        SDL_DestroyTexture(t);
      }
      break;
    }
    case 3:  // lines merged into a block, as texts with shadows are
      if (SDL_Texture* line = texture_of(r, SDL_PIXELFORMAT_RGBA32)) {
        if (SDL_Texture* block = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32,
                                                   SDL_TEXTUREACCESS_TARGET, kSide, kSide)) {
          if (SDL_SetRenderTarget(r, block) == 0) {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
            SDL_RenderClear(r);
            copy(r, line, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(r, nullptr);
          }
          SDL_DestroyTexture(block);
        }
        SDL_DestroyTexture(line);
      }
      break;
    default:
      break;
  }
  SDL_RenderFlush(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  return next_ < kSteps;
}

}  // namespace zl
