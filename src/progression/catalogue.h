#pragma once
// The fixed catalogue of cosmetic items: names, prices, character physics and
// hat layers, the ownership rule and the shuffle of owned items.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/assets.h"
#include "platform/colour.h"

namespace zl {

struct Game;
struct GameState;
struct Palette;

enum Category { kCharacters_ = 0, kHats_ = 1, kRopes_ = 2, kSkies_ = 3, kGrounds_ = 4 };
inline constexpr int kCategories = 5;

struct CategoryInfo {
  std::string_view header;  // shop section title
  int items;
};
extern const std::array<CategoryInfo, kCategories> kCategoryInfo;

struct ItemInfo {
  std::string_view name;
  std::int64_t cost;
};

struct CharacterInfo {
  std::string_view name;
  std::int64_t cost;
  double speed, vertical, gravity;
};
extern const std::array<CharacterInfo, 15> kCharacterTable;

// A hat layer's tint: a palette colour, a fixed colour, or the sprite's own.
struct HatTint {
  enum class Kind { None, Own, Palette, Fixed } kind = Kind::None;
  Colour Palette::*palette = nullptr;
  Colour fixed{};
};

struct HatInfo {
  std::string_view name;
  std::int64_t cost;
  int preview_offset;
  std::array<HatTint, 4> layers;  // tint per frame 0..3; None = no such frame
};
extern const std::array<HatInfo, 13> kHatTable;

extern const std::array<ItemInfo, 10> kRopeTable;
extern const std::array<ItemInfo, 7> kSkyTable;
extern const std::array<ItemInfo, 9> kGroundTable;

// Name and price of any item.
ItemInfo item_info(int category, int index);
std::string_view item_name(int category, int index);
std::int64_t item_cost(int category, int index);
// Hat k's sprite (k from 1 to 12).
Spr hat_sprite(int hat);
// The layer frames of a hat in drawing order (1, 0, 2, 3 as far as they exist).
std::span<const int> hat_draw_order(int hat);
Colour hat_tint(const GameState& s, int hat, int frame);

// The owned flags and the item in use of a category.
std::span<int> owned_flags(GameState& s, int category);
std::span<const int> owned_flags(const GameState& s, int category);
int& item_in_use(GameState& s, int category);
// Owned when the index is 0 or its flag is 1.
bool is_owned(const GameState& s, int category, int index);

void fill_costs(GameState& s);
void fill_physics(GameState& s);
// A random owned item in use for one category (0..4) or all five (5).
void shuffle_it(Game& g, int which);

}  // namespace zl
