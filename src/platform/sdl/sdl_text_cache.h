#pragma once
// Rendered text lines kept as white textures, so that text is rasterised once
// and only tinted at draw time. Least recently used lines are dropped first.
#include <list>
#include <string>
#include <unordered_map>

#include "platform/assets.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace zl {

struct LineTexture {
  SDL_Texture* texture = nullptr;  // null when the line cannot be rendered
  int w = 0, h = 0;                // texture pixels
};

class TextCache {
 public:
  explicit TextCache(SDL_Renderer* renderer, std::size_t capacity = 512);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The texture of one line in font f (rendered by ttf on a miss).
  const LineTexture& get(Font f, TTF_Font* ttf, const std::string& line);
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    LineTexture line;
  };
  SDL_Renderer* renderer_;
  std::size_t capacity_;
  std::list<Entry> entries_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace zl
