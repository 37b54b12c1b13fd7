#include "platform/sdl/sdl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace zl {

TextCache::TextCache(SDL_Renderer* renderer, std::size_t capacity)
    : renderer_(renderer), capacity_(capacity < 1 ? 1 : capacity) {}

TextCache::~TextCache() {
  clear();
}

void TextCache::clear() {
  for (Entry& e : entries_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
  entries_.clear();
  index_.clear();
}

const LineTexture& TextCache::get(Font f, TTF_Font* ttf, const std::string& line) {
  std::string key;
  key.reserve(line.size() + 1);
  key.push_back(static_cast<char>('A' + idx(f)));
  key += line;
  if (auto it = index_.find(key); it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->line;
  }
  LineTexture lt;
  if (ttf && !line.empty()) {
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255})) {
      lt.texture = SDL_CreateTextureFromSurface(renderer_, s);
      lt.w = s->w;
      lt.h = s->h;
      SDL_FreeSurface(s);
      if (lt.texture) {
        SDL_SetTextureBlendMode(lt.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(lt.texture, SDL_ScaleModeLinear);
      }
    }
  }
  if (entries_.size() >= capacity_) {
    Entry& old = entries_.back();
    if (old.line.texture) SDL_DestroyTexture(old.line.texture);
    index_.erase(old.key);
    entries_.pop_back();
  }
  entries_.push_front(Entry{key, lt});
  index_[key] = entries_.begin();
  return entries_.front().line;
}

}  // namespace zl
