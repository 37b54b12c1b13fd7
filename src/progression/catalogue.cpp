/*
 * Holds the item tables and maps a category and an index onto them and onto the matching GameState
 * fields. The switch functions share one numbering of categories and end in grounds as the
 * default, so a number outside 0 to 4 is treated as grounds. fill_costs and fill_physics copy the
 * tables into the state, while owned_flags and item_in_use give access to the state itself, which
 * is how shuffle_it reads what is owned and sets its picks.
 */
#include "progression/catalogue.h"

#include <vector>

#include "world/game.h"

namespace zl {

// The order must follow Category and the counts must equal the sizes of the tables below, because
// fill_costs uses them as loop bounds for item_cost.
const std::array<CategoryInfo, kCategories> kCategoryInfo = {
    {{"characters", 15}, {"hats", 13}, {"ropes", 10}, {"skies", 7}, {"grounds", 9}}};

// Columns are name, cost, speed, vertical and gravity. Saves and challenge rules refer to
// characters by their index here, so moving or inserting a row would change what existing saves
// mean.
const std::array<CharacterInfo, 15> kCharacterTable = {{
    {"Tobbin", 0, 2, 12, 0.8},
    {"Bluggh", 10, 3, 12, 0.8},
    {"Sparth", 25, 2, 15, 0.8},
    {"Barnie", 50, 2, 12, 0.7},
    {"XJ9", 100, 3, 15, 0.6},
    {"Pinky", 100, 3, 14, 0.8},
    {"Thunthine", 200, 2, 12, 1},
    {"Creamsicle", 250, 3, 20, 1.2},
    {"Bean", 300, 5, 5, 1},
    {"Pouty", 325, 8, 16, 1.1},
    {"Blakka", 350, 4, 5, 0.5},
    {"Whitta", 350, 3, 15, 0.9},
    {"Three Eyes", 400, 3, 15, 0.9},
    {"Expressionless", 500, 4, 10, 0.7},
    {"Morkible Zork", 1000, 4, 12, 0.4},
}};

namespace {
using K = HatTint::Kind;
constexpr HatTint none{};
// Differs from none only in being counted by hat_draw_order; hat_tint gives pure white for both.
constexpr HatTint own{K::Own, nullptr, {}};
// Keeps a pointer to a Palette member instead of a colour, so hat_tint looks the colour up in the
// state's current palette at each call.
constexpr HatTint pal(Colour Palette::*c) {
  return {K::Palette, c, {}};
}
constexpr HatTint dark_grey{K::Fixed, nullptr, {64, 64, 64}};
constexpr HatTint light_grey{K::Fixed, nullptr, {192, 192, 192}};
}  // namespace

// The last column tints frames 0 to 3. Used layers must stand before the none entries, because
// hat_draw_order counts them without noting their positions.
const std::array<HatInfo, 13> kHatTable = {{
    {"No Hat", 0, 0, {none, none, none, none}},
    {"Baseball Cap", 5, 34, {pal(&Palette::blue), own, none, none}},
    {"Top Hat", 100, 56, {pal(&Palette::red), dark_grey, none, none}},
    {"Jester Hat", 200, 16, {pal(&Palette::orange), own, none, none}},
    {"Detective Hat", 250, 52, {dark_grey, pal(&Palette::white), none, none}},
    {"Cowboy Hat", 275, 42, {pal(&Palette::brown), pal(&Palette::white), none, none}},
    {"Santa Claus Cap",
     300,
     78,
     {pal(&Palette::dkred), pal(&Palette::white), pal(&Palette::white), none}},
    {"Sombrero", 400, 29, {pal(&Palette::brown), pal(&Palette::yellow), none, none}},
    {"Nurse's Hat", 400, 35, {pal(&Palette::white), pal(&Palette::red), none, none}},
    {"Chef's Hat", 400, 33, {pal(&Palette::white), light_grey, none, none}},
    {"Beanie",
     500,
     44,
     {pal(&Palette::pink), pal(&Palette::purple), pal(&Palette::purple), pal(&Palette::yellow)}},
    {"Graduation Cap", 550, 37, {pal(&Palette::dkblue), pal(&Palette::yellow), none, none}},
    {"Gardening Hat",
     600,
     55,
     {pal(&Palette::orange), pal(&Palette::yellow), pal(&Palette::white), pal(&Palette::yellow)}},
}};

const std::array<ItemInfo, 10> kRopeTable = {{{"Striped", 0},
                                              {"Boxed", 50},
                                              {"Dark", 100},
                                              {"Oldschool", 200},
                                              {"Chain", 250},
                                              {"Vine", 300},
                                              {"Festive", 400},
                                              {"Futuristic", 500},
                                              {"Checkered", 750},
                                              {"Rainbow", 1000}}};
const std::array<ItemInfo, 7> kSkyTable = {{{"Bright", 0},
                                            {"Brick", 150},
                                            {"Metal", 200},
                                            {"Painted Egg", 300},
                                            {"Toy Time", 500},
                                            {"Underground", 500},
                                            {"The Final Front Ear", 750}}};
const std::array<ItemInfo, 9> kGroundTable = {{{"Dirt", 0},
                                               {"Custard", 150},
                                               {"Ash", 250},
                                               {"Hooville", 400},
                                               {"Construction", 500},
                                               {"Beach", 600},
                                               {"Moon", 600},
                                               {"Farmland", 750},
                                               {"Caverns", 813}}};

// Character and hat rows have more columns, so their name and cost are copied into an ItemInfo;
// the other tables hold that type already. An index outside the table, negative ones included,
// throws std::out_of_range from at().
ItemInfo item_info(int category, int index) {
  switch (category) {
    case kCharacters_: {
      const CharacterInfo& c = kCharacterTable.at(index);
      return {c.name, c.cost};
    }
    case kHats_: {
      const HatInfo& h = kHatTable.at(index);
      return {h.name, h.cost};
    }
    case kRopes_:
      return kRopeTable.at(index);
    case kSkies_:
      return kSkyTable.at(index);
    default:
      return kGroundTable.at(index);
  }
}

std::string_view item_name(int category, int index) {
  return item_info(category, index).name;
}

std::int64_t item_cost(int category, int index) {
  return item_info(category, index).cost;
}

// Hat 1 gives sHat1 and hat 12 the value eleven further on, so the hat sprites must be consecutive
// in Spr. Hat 0 has no sprite and must not be passed.
Spr hat_sprite(int hat) {
  return static_cast<Spr>(idx(Spr::sHat1) + hat - 1);
}

// Returns the first n entries of order, n being the number of layers: two layers give 1, 0 and
// three give 1, 0, 2. A hat needs no layers or at least two, since a count of 1 would select frame
// 1 alone. The array is static so that the span stays valid after the return.
std::span<const int> hat_draw_order(int hat) {
  static constexpr int order[] = {1, 0, 2, 3};
  int n = 0;
  for (const HatTint& t : kHatTable.at(hat).layers)
    if (t.kind != K::None) ++n;
  return {order, static_cast<std::size_t>(n)};
}

Colour hat_tint(const GameState& s, int hat, int frame) {
  const HatTint& t = kHatTable.at(hat).layers.at(frame);
  switch (t.kind) {
    case K::Palette:
      return s.palette.*(t.palette);
    case K::Fixed:
      return t.fixed;
    default:
      return kPureWhite;
  }
}

std::span<int> owned_flags(GameState& s, int category) {
  switch (category) {
    case kCharacters_:
      return s.player;
    case kHats_:
      return s.hat;
    case kRopes_:
      return s.ropee;
    case kSkies_:
      return s.back;
    default:
      return s.ground;
  }
}

std::span<const int> owned_flags(const GameState& s, int category) {
  // The cast only serves to reuse the overload above, which writes nothing; the result becomes a
  // span of const int again, so callers cannot change the flags through it.
  return owned_flags(const_cast<GameState&>(s), category);
}

// Returns a reference, so assigning to the result changes the state. Ownership is not tested here;
// that is up to the caller.
int& item_in_use(GameState& s, int category) {
  switch (category) {
    case kCharacters_:
      return s.active_player;
    case kHats_:
      return s.active_hat;
    case kRopes_:
      return s.active_rope;
    case kSkies_:
      return s.active_back;
    default:
      return s.active_ground;
  }
}

// Saves do not store the flag of item 0, so the index is tested before the flag. Any other index
// must lie inside the category, as the span does not check it.
bool is_owned(const GameState& s, int category, int index) {
  return index == 0 || owned_flags(s, category)[index] == 1;
}

void fill_costs(GameState& s) {
  for (int c = 0; c < kCategories; ++c) {
    // Categories differ in length, so entries past the last item keep this 0: skies fill seven,
    // characters fifteen.
    s.cost[c].fill(0);
    for (int i = 0; i < kCategoryInfo[c].items; ++i) s.cost[c][i] = item_cost(c, i);
  }
}

// The table is read without a bounds check, so kCharacters must not exceed its 15 rows.
void fill_physics(GameState& s) {
  for (int i = 0; i < kCharacters; ++i) {
    s._speed[i] = kCharacterTable[i].speed;
    s._vertical[i] = kCharacterTable[i].vertical;
    s._gravity[i] = kCharacterTable[i].gravity;
  }
}

void shuffle_it(Game& g, int which) {
  for (int c = 0; c < kCategories; ++c) {
    // Index 0 starts the list and comes again when its raw flag is set, so the
    // free default has double weight where it counts as owned by flag.
    std::vector<int> list{0};
    const auto flags = owned_flags(g.s, c);
    for (int i = 0; i < static_cast<int>(flags.size()); ++i)
      if (flags[i] == 1) list.push_back(i);
    // The range includes both ends, hence size - 1, and the list is never empty. With hat flags 2
    // and 5 set the list is 0, 2, 5, one chance in three each; with flag 0 set too it is 0, 0, 2,
    // 5 and hat 0 comes up half the time. Categories not chosen draw no number, so which also
    // decides how far the generator advances.
    if (which == c || which == 5)
      item_in_use(g.s, c) = list[g.rng.range(0, static_cast<long>(list.size()) - 1)];
  }
}

}  // namespace zl
