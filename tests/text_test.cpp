// Number grouping, the two shadow forms and the shop's name cut-off.
#include "world/text.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "test_game.h"

namespace zl {
namespace {

TEST(CommasTest, GroupsDigitsInThrees) {
  // The pairs sit on both sides of a new group, such as 999 and 1,000, and 12345 checks that a
  // short leading group gets no padding.
  const std::pair<long, const char*> cases[] = {
      {0, "0"},          {999, "999"},        {1000, "1,000"},
      {12345, "12,345"}, {100000, "100,000"}, {1234567, "1,234,567"}};
  for (const auto& [v, want] : cases) EXPECT_EQ(commas(v), want) << v;
}

struct TextTest : ::testing::Test {
  test::TestGame t;
  RecordingDraw& d = t.draw;
  void SetUp() override {
    // Starting the game may already have drawn, so a new frame empties the record and the call
    // counts below cover only the test's own drawing. The odd colour makes the text easy to tell
    // from its shadow.
    d.begin_frame();
    d.set_colour({10, 20, 30});
  }
};

TEST_F(TextTest, PlainFormIsADropShadowAndNeverWraps) {
  // At 10 px a character this is 2000 px wide, far past the 640 px view, so any wrapping would
  // show.
  const std::string wide(200, 'w');
  draw_text_shadow(d, 100, 50, wide);
  ASSERT_EQ(d.calls().size(), 2u);
  // The shadow must come first, 4 px lower, or it would cover the text.
  EXPECT_EQ(d.calls()[0].colour, kShadowGrey);
  EXPECT_DOUBLE_EQ(d.calls()[0].y, 54);
  EXPECT_EQ(d.calls()[1].colour, (Colour{10, 20, 30}));
  EXPECT_DOUBLE_EQ(d.calls()[1].y, 50);
  for (const auto& c : d.calls()) EXPECT_LT(c.wrap_width, 0);
  // The caller's colour has to be back afterwards, since drawing the shadow changes it.
  EXPECT_EQ(d.colour(), (Colour{10, 20, 30}));
}

TEST_F(TextTest, LongFormOutlinesAndWrapsOnlyForItsCaseSensitiveKeys) {
  struct Case {
    std::string text;
    bool long_form;
  };
  // The last three texts differ from the matching ones in their capitals, as "Of" against "of",
  // and so get the plain form.
  for (const Case& c :
       {Case{"Challenge 7 of 50##Score", true}, Case{"sometimes COINS", true},
        Case{"More challenges coming soon!", true}, Case{"Challenge 7 Of 50", false},
        Case{"Sometimes", false}, Case{"Coming Soon", false}}) {
    d.begin_frame();
    draw_text_shadow(d, 320, 100, c.text);
    // The long form makes nine shadow calls and then the text, against one shadow and the text in
    // the plain form.
    ASSERT_EQ(d.calls().size(), c.long_form ? 10u : 2u) << c.text;
    if (c.long_form) {
      for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d.calls()[i].colour, kShadowGrey);
        EXPECT_DOUBLE_EQ(d.calls()[i].wrap_width, 576);
        EXPECT_DOUBLE_EQ(d.calls()[i].line_sep, 32);
      }
      // The outline starts 4 px left of 320 and its last copy lies 4 px below 100.
      EXPECT_DOUBLE_EQ(d.calls()[0].x, 316);
      EXPECT_DOUBLE_EQ(d.calls()[8].y, 104);
      EXPECT_EQ(d.calls()[9].colour, (Colour{10, 20, 30}));
    }
  }
}

TEST_F(TextTest, TransformedShadowDropsStraightDownAndKeepsTheColour) {
  draw_text_transformed_shadow(d, 600, 32, "45s", 2, 2, 30);
  // A second call shows that the first put the colour back: had it left the shadow colour set,
  // call 3 would be grey.
  draw_text_transformed_shadow(d, 600, 32, "44s", 2, 2, 30);
  ASSERT_EQ(d.calls().size(), 4u);
  EXPECT_DOUBLE_EQ(d.calls()[0].x, 600);
  // The text is turned by 30 degrees and doubled, yet the shadow offset is neither: x stays at 600
  // and y goes from 32 to 36.
  EXPECT_DOUBLE_EQ(d.calls()[0].y, 36);
  EXPECT_DOUBLE_EQ(d.calls()[0].xscale, 2);
  EXPECT_DOUBLE_EQ(d.calls()[0].angle, 30);
  EXPECT_EQ(d.calls()[1].colour, (Colour{10, 20, 30}));
  EXPECT_EQ(d.calls()[3].colour, (Colour{10, 20, 30}));
}

TEST_F(TextTest, CutoffShortensOnlyLockedNamesThatDoNotFit) {
  // The limit for a 640 wide view is 224 px: 22 characters of 10 px.
  const std::string fits(22, 'a'), one_over(23, 'b');
  // This name is 230 px wide, over the limit, but is returned whole because the flag marks it as
  // unlocked.
  EXPECT_EQ(cutoff(d, 640, one_over, true), one_over);
  EXPECT_EQ(cutoff(d, 640, fits, false), fits);
  // Dropping one character brings 230 px down to 220, which fits. The dots are added after that
  // and do not count towards the 224 px.
  EXPECT_EQ(cutoff(d, 640, one_over, false), std::string(22, 'b') + "...");
  EXPECT_EQ(cutoff(d, 40, "Expressionless", false), "...");  // a limit below zero
  // Whole characters go, never half of one (here 20 px for each e acute).
  EXPECT_EQ(cutoff(d, 640, std::string(21, 'a') + "\u00e9\u00e9", false),
            std::string(21, 'a') + "...");
}

TEST(ShortenedTest, KeepsWholeCharactersUpToItsCount) {
  // The count is in characters, not bytes: two check marks take six bytes in UTF-8 but still fit a
  // count of 2. Dots appear only when something was cut, so an empty name with a count of 0 stays
  // empty.
  const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
      {"alice", 5, "alice"},
      {"alice", 4, "alic..."},
      {"\u00e9\u00e9\u00e9", 2, "\u00e9\u00e9..."},
      {"\u2713\u2713", 2, "\u2713\u2713"},
      {"", 0, ""},
  };
  for (const auto& [text, max, want] : cases) EXPECT_EQ(shortened(text, max), want) << text;
}

}  // namespace
}  // namespace zl
