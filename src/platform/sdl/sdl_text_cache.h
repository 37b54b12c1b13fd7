#pragma once
// Rendered text kept as textures (single lines in white, to be tinted; whole
// outlined blocks in their colours), so that text is rasterised once and only
// copied at draw time. Least recently used entries are dropped first.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Texture;

namespace zl {

// What a texture was last told to blend with (colour and alpha mods, blend
// mode), so that a draw that changes none of it makes no call to say it again.
struct TextureMods {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  int blend = -1;  // none told yet
};

struct LineTexture {
  SDL_Texture* texture = nullptr;  // null when the text cannot be rendered
  int w = 0, h = 0;                // texture pixels
  // Kept with the texture, and so gone with it; drawing a cached line changes it.
  mutable TextureMods mods;
};

class TextCache {
 public:
  explicit TextCache(std::size_t capacity = 512);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The entry under key, now the most recent; null on a miss.
  const LineTexture* find(const std::string& key);
  // Stores t under key (the cache owns its texture from now on).
  const LineTexture& insert(const std::string& key, LineTexture t);
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    LineTexture line;
  };
  std::size_t capacity_;
  std::list<Entry> entries_;  // most recent first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace zl
