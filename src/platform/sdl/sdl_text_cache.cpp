/*
 * A list holds the entries in order of use and a map finds them by key, so the two must always
 * change together. A returned line lasts until its entry is replaced, evicted or cleared.
 */
#include "platform/sdl/sdl_text_cache.h"

#include <SDL.h>

namespace zl {

// At least 1, so that a full list always has a back() to evict.
TextCache::TextCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

TextCache::~TextCache() {
  clear();
}

void TextCache::clear() {
  for (Entry& e : entries_)
    if (e.line.texture) SDL_DestroyTexture(e.line.texture);
  entries_.clear();
  index_.clear();
}

const LineTexture* TextCache::find(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without copying it, so the iterator in index_ stays valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  return &it->second->line;
}

const LineTexture& TextCache::insert(const std::string& key, LineTexture t) {
  if (auto it = index_.find(key); it != index_.end()) {
    if (it->second->line.texture) SDL_DestroyTexture(it->second->line.texture);
    entries_.erase(it->second);
    index_.erase(it);
  }
  if (entries_.size() >= capacity_) {
    Entry& old = entries_.back();
    if (old.line.texture) SDL_DestroyTexture(old.line.texture);
    index_.erase(old.key);
    entries_.pop_back();
  }
  entries_.push_front(Entry{key, t});
  index_[key] = entries_.begin();
  return entries_.front().line;
}

}  // namespace zl
