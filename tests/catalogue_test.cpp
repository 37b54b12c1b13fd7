// Ownership, hat layers and the shuffle of owned items.
#include "progression/catalogue.h"

#include <gtest/gtest.h>

#include <map>

#include "progression/challenges.h"
#include "test_game.h"

namespace zl {
namespace {

// Checks the ownership flags, the layers hats are drawn in, the random choice of items and the
// challenge texts. The shuffle tests write flags straight into a test game's state, call
// shuffle_it and read the outcome back through item_in_use, so they judge the item left active.
// The text test needs no game, as it reads only the fixed table of rules.
TEST(CatalogueTest, DefaultsCountAsOwnedAndHatsDrawTheirOwnLayers) {
  test::TestGame t;
  const GameState& s = t.g->s;
  for (int c = 0; c < kCategories; ++c) {
    EXPECT_TRUE(is_owned(s, c, 0)) << c;
    EXPECT_FALSE(is_owned(s, c, 1)) << c;
  }
  // The iterators come from two separate calls, so both calls must return a view of the same
  // storage.
  EXPECT_EQ(std::vector<int>(hat_draw_order(1).begin(), hat_draw_order(1).end()),
            (std::vector<int>{1, 0}));
  EXPECT_EQ(hat_draw_order(6).size(), 3u);
  EXPECT_EQ(hat_draw_order(10).size(), 4u);
  EXPECT_EQ(hat_tint(s, 2, 1), kShadowGrey);
  EXPECT_EQ(hat_tint(s, 1, 1), kPureWhite);  // the cap's front keeps its own colours
  EXPECT_EQ(hat_tint(s, 10, 3), s.palette.yellow);
  EXPECT_EQ(hat_sprite(12), Spr::sHat12);
}

TEST(CatalogueTest, ShuffleWeighsTheRawFlags) {
  struct Case {
    int category, owned;
    std::map<int, double> share;
  };
  // Item 0 can be drawn even when its flag is 0, and a set flag adds to its weight. Character 0
  // starts with flag 1 and gets two shares against one for character 3, while hat 0 starts with
  // flag 0 and only ties with hat 2.
  for (const Case& c : {Case{kCharacters_, 3, {{0, 2.0 / 3}, {3, 1.0 / 3}}},
                        Case{kHats_, 2, {{0, 0.5}, {2, 0.5}}}, Case{kGrounds_, -1, {{0, 1.0}}}}) {
    test::TestGame t;
    if (c.owned >= 0) owned_flags(t.g->s, c.category)[c.owned] = 1;
    std::map<int, int> seen;
    const int n = 6000;
    for (int i = 0; i < n; ++i) {
      shuffle_it(*t.g, c.category);
      ++seen[item_in_use(t.g->s, c.category)];
    }
    // This comes before the loop below because seen[item] would add a missing key and change the
    // size.
    EXPECT_EQ(seen.size(), c.share.size());
    // For a share of one half over 6000 draws the standard deviation is about 0.0065, so 0.03
    // leaves more than four of them.
    for (const auto& [item, share] : c.share) EXPECT_NEAR(seen[item] / double(n), share, 0.03);
  }
}

TEST(CatalogueTest, ShuffleAllTouchesEveryCategoryButNeverPicksUnowned) {
  test::TestGame t;
  GameState& s = t.g->s;
  s.player[5] = s.ropee[9] = s.back[6] = 1;
  for (int i = 0; i < 500; ++i) {
    shuffle_it(*t.g, 5);
    for (int c = 0; c < kCategories; ++c) EXPECT_TRUE(is_owned(s, c, item_in_use(s, c)));
  }
  s.active_hat = 0;
  shuffle_it(*t.g, 2);
  EXPECT_EQ(s.active_hat, 0);
}

TEST(ChallengeTextTest, AssembledFromTheRules) {
  EXPECT_EQ(challenge_text(2),
            "While wearing a baseball cap, score at least 10 points in Classic Mode.");
  EXPECT_EQ(challenge_text(19), "Score at least 20 points, 3 games in a row, in Classic Mode.");
  EXPECT_EQ(challenge_text(30), "Score at least 40 points, 5 times in a row, in Classic Mode.");
  EXPECT_EQ(challenge_text(33), "Score at least 2,000 points in Hangtime.");
  EXPECT_EQ(challenge_text(47),
            "Score at least 50 points in Double Dutch Random Mode as Pouty while underground.");
  EXPECT_EQ(challenge_text(7), "Score at least 10 points in Invisible Mode as anyone but Tobbin.");
  long total = 0;
  // The total also covers the rungs whose text is not compared above: a change to any single
  // reward shifts it.
  for (const auto& r : kChallengeRules) total += r.reward;
  EXPECT_EQ(total, 1121);
}

}  // namespace
}  // namespace zl
