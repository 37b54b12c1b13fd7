// The shop: opening from the round-end screen, the slide-in, rows, taps,
// purchases, equips, the x2 row, the checkbox and closing.
#include "progression/shop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "progression/catalogue.h"
#include "progression/save_file.h"
#include "progression/shop_header.h"
#include "progression/shop_item.h"
#include "screens/lose.h"
#include "test_game.h"

namespace zl {
namespace {

// A lost round with its round-end screen shown; the shop opens from its corner.
// Taps go at x = 80, clear of the round-end buttons behind the sheet.
struct ShopTest : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;

  void SetUp() override {
    t.run(260);
    ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " down 320 700\n" +
                             std::to_string(t.frame + 1) + " up\n"),
              "");
    ASSERT_TRUE(t.run_until([&] { return g.engine.exists<oLose>(); }, 200));
    ASSERT_TRUE(t.run_until([&] { return g.engine.first<oLose>()->ooo == 1; }, 60));
    t.run(1);
  }

  void press(double x, double y) {
    g.input.device_move(x, y, x, y);
    g.input.device_press();
    t.run(1);
  }
  void move(double x, double y) {
    g.input.device_move(x, y, x, y);
    t.run(1);
  }
  void release() {
    g.input.device_release();
    t.run(1);
  }
  // Down and up in one frame, as a quick click or a touchpad tap comes.
  void tap(double x, double y) {
    g.input.device_move(x, y, x, y);
    g.input.device_press();
    g.input.device_release();
    t.run(2);
  }
  // Holds the corner until the sheet is in place, then lets go there.
  void open() {
    press(100, 100);
    ASSERT_TRUE(t.run_until([&] { return g.s.shop_ready == 1; }, 60));
    release();
  }
  // A quick fling that leaves the view scrolled down (up = false: back up).
  void fling(bool up = true) {
    const double k = up ? -1 : 1;
    press(300, 480 - 320 * k);
    for (double dy : {40.0, 100.0, 160.0}) move(300, 480 - (320 - dy) * k);
    release();
  }

  oShop* shop() { return g.engine.first<oShop>(); }
  oUnlock* row(int type, int id) {
    oUnlock* found = nullptr;
    g.engine.each<oUnlock>([&](oUnlock& u) {
      if (u.type == type && u.ID == id) found = &u;
    });
    return found;
  }
  oHeader* header(int type, int check = 0) {
    oHeader* found = nullptr;
    g.engine.each<oHeader>([&](oHeader& h) {
      if (h.type == type && h.check == check) found = &h;
    });
    return found;
  }
  bool played(Sound s) const {
    const auto& v = t.audio.played_this_frame();
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  std::vector<DrawCall> calls(DrawCall::Kind k) const {
    std::vector<DrawCall> out;
    for (const DrawCall& d : t.draw.calls())
      if (d.kind == k) out.push_back(d);
    return out;
  }
  const DrawCall* text(const std::string& s) const {
    for (const DrawCall& d : t.draw.calls())
      if (d.kind == DrawCall::Kind::Text && d.text == s) return &d;
    return nullptr;
  }
  // What the save file holds: read it back over a scribbled state.
  GameState saved() {
    const GameState now = g.s;
    save_read(g);
    GameState out = g.s;
    g.s = now;
    return out;
  }
};

TEST_F(ShopTest, HoldingTheCornerOpensOneShopThatSlidesIn) {
  g.engine.first<oLose>()->new_ = 1;
  press(100, 100);
  ASSERT_TRUE(g.engine.exists<oShop>());
  EXPECT_TRUE(played(Sound::sndPress));
  EXPECT_EQ(g.engine.first<oLose>()->new_, 0);
  EXPECT_EQ(g.s.shop_ready, 0);
  // Ready in its 32nd drawn frame, the held press going on meanwhile.
  t.run(31);
  EXPECT_EQ(g.s.shop_ready, 0);
  t.run(1);
  EXPECT_EQ(g.s.shop_ready, 1);
  EXPECT_EQ(g.engine.count<oShop>(), 1);
  EXPECT_LT(std::abs(g.H() - shop()->d), 1);
}

TEST_F(ShopTest, RoundEndButtonsAndOinkStayQuietUnderTheSheet) {
  open();
  const int sound = g.s.sound;
  tap(320, 784);  // over the replay button, on the XJ9 card behind the sheet
  t.run(10);
  EXPECT_EQ(g.s.redo, 0);
  tap(608, 848);  // the sound button
  EXPECT_EQ(g.s.sound, sound);
  press(g.W() - 10, g.H() - 10);
  EXPECT_FALSE(played(Sound::sndOink));
  release();
}

TEST_F(ShopTest, RowsFollowTheLayout) {
  open();
  struct Head {
    int type, check;
    double y;
    std::string text;
  };
  for (const Head& h :
       {Head{-1, 1, 350, kCheckboxText}, Head{0, 0, 400, "characters"}, Head{1, 0, 2000, "hats"},
        Head{2, 0, 3400, "ropes"}, Head{3, 0, 4500, "skies"}, Head{4, 0, 5300, "grounds"}}) {
    oHeader* row = header(h.type, h.check);
    ASSERT_NE(row, nullptr) << h.text;
    EXPECT_DOUBLE_EQ(row->y, h.y) << h.text;
    EXPECT_EQ(row->text, h.text);
  }
  struct Item {
    int type, id;
    double y;
  };
  for (const Item& i :
       {Item{oUnlock::kCoinProduction, 0, 250}, Item{0, 0, 500}, Item{0, 14, 1900},
        Item{1, 0, 2100}, Item{1, 12, 3300}, Item{2, 9, 4400}, Item{3, 0, 4600}, Item{4, 8, 6200}})
    EXPECT_DOUBLE_EQ(row(i.type, i.id)->y, i.y) << i.type << "/" << i.id;
  EXPECT_EQ(g.engine.count<oHeader>(), 7);
  EXPECT_EQ(g.engine.count<oUnlock>(), 55);
  EXPECT_DOUBLE_EQ(shop()->yy, 6300);
  // Only the cards near the view are drawn: the x2 row and characters 0 to 5.
  EXPECT_EQ(calls(DrawCall::Kind::RoundRect).size(), 7u);
  EXPECT_NE(text("1 of 15"), nullptr);
  EXPECT_EQ(header(1)->col, 0);  // "No Hat" is not collected
  EXPECT_EQ(header(1)->amountt, 12);
}

TEST_F(ShopTest, TheOpeningPressCannotCloseButOKDoes) {
  press(40, 60);  // inside the corner and near "OK"
  ASSERT_TRUE(t.run_until([&] { return g.s.shop_ready == 1; }, 60));
  release();
  t.run(2);
  ASSERT_TRUE(g.engine.exists<oShop>());
  tap(40, 60);
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_EQ(shop()->out, 1);
  t.run(1);
  EXPECT_FALSE(g.engine.exists<oShop>());
  EXPECT_EQ(g.engine.count<oUnlock>() + g.engine.count<oHeader>(), 0);
  EXPECT_EQ(g.s.shop_ready, 0);
  EXPECT_DOUBLE_EQ(g.screen.view.y, 0);
}

TEST_F(ShopTest, ClosingWaitsForTheBarToBeBackInView) {
  open();
  fling();
  t.run(60);
  ASSERT_GT(g.screen.view.y, 100);
  tap(40, 60);
  t.run(1);
  ASSERT_TRUE(g.engine.exists<oShop>());
  // Back to the top, where the top bound stops it.
  for (int i = 0; i < 3; ++i) {
    fling(false);
    t.run(60);
  }
  ASSERT_LT(g.screen.view.y, 0.001);
  tap(40, 60);
  t.run(1);
  EXPECT_FALSE(g.engine.exists<oShop>());
  EXPECT_DOUBLE_EQ(g.screen.view.y, 0);
}

TEST_F(ShopTest, TheCornerStaysShutWhileTheRoundEndScreenCloses) {
  t.run(20);
  tap(320, 784);  // replay
  ASSERT_EQ(g.s.redo, 1);
  press(100, 100);
  // Held on the corner through the whole closing sequence and into the next round.
  ASSERT_TRUE(t.run_until(
      [&] {
        EXPECT_FALSE(g.engine.exists<oShop>());
        return !g.engine.exists<oLose>();
      },
      600));
  t.run(30);
  EXPECT_FALSE(g.engine.exists<oShop>());
  release();
}

TEST_F(ShopTest, RestartingFromAScrolledShopStartsTheSceneAtTheTop) {
  open();
  fling();
  t.run(30);
  ASSERT_GT(g.screen.view.y, 100);
  t.script = InputScript();
  ASSERT_EQ(t.script.parse(std::to_string(t.frame) + " key R\n"), "");
  t.run(2);
  ASSERT_FALSE(g.engine.exists<oShop>());
  EXPECT_DOUBLE_EQ(g.screen.view.x, 0);
  EXPECT_DOUBLE_EQ(g.screen.view.y, 0);
  t.run(1);
  EXPECT_DOUBLE_EQ(t.draw.view().y, 0);  // what the next frame is drawn with
}

TEST_F(ShopTest, BuyingNeedsTheWholePrice) {
  struct Case {
    long coins;
    bool bought;
  };
  // Sparth costs 25; its row sits at 700.
  for (const Case& c : {Case{25, true}, Case{24, false}}) {
    SCOPED_TRACE(c.coins);
    if (!g.engine.exists<oShop>()) open();
    g.s.coins = c.coins;
    g.s.shuffle = 1;
    tap(80, 700);
    EXPECT_EQ(played(Sound::sndBuy), c.bought);
    EXPECT_EQ(played(Sound::sndDenied), !c.bought);
    EXPECT_EQ(g.s.player[2], c.bought ? 1 : 0);
    EXPECT_EQ(g.s.active_player, c.bought ? 2 : 0);
    EXPECT_EQ(g.s.coins, c.bought ? 0 : c.coins);
    EXPECT_EQ(g.s.shuffle, c.bought ? 0 : 1);
    if (c.bought) {
      const GameState disk = saved();
      EXPECT_EQ(disk.player[2], 1);
      EXPECT_EQ(disk.active_player, 2);
      EXPECT_EQ(disk.coins, 0);
      t.run(1);
      EXPECT_EQ(row(0, 2)->active, 1);
      EXPECT_EQ(row(0, 2)->unlocked, 1);
      EXPECT_EQ(row(0, 0)->active, 0);
      // The counter catches up at its next recount.
      EXPECT_EQ(header(0)->col, 1);
      t.run(2 * FRAME_RATE);
      EXPECT_EQ(header(0)->col, 2);
      // Undo for the next case.
      g.s.player[2] = 0;
      g.s.active_player = 0;
      refresh_all_rows(g);
      t.run(2);
    }
  }
}

TEST_F(ShopTest, TappingTheItemInUseClicksAndSavesAgain) {
  open();
  g.s.shuffle = 1;
  g.s.coins = 77;  // in memory only, until something saves
  tap(80, 500);    // Tobbin, in use
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_EQ(g.s.active_player, 0);
  EXPECT_EQ(g.s.shuffle, 0);
  EXPECT_EQ(saved().coins, 77);
  EXPECT_EQ(saved().shuffle, 0);
}

TEST_F(ShopTest, AQuickClickAfterADragBuysAndLeavesTheSheetStill) {
  open();
  g.s.coins = 100;
  // Scroll to view top 300 with a drag that ends, held still, at y = 500.
  press(300, 800);
  for (double y = 750; y >= 500; y -= 50) move(300, y);
  move(300, 500);
  release();
  t.run(10);
  ASSERT_DOUBLE_EQ(g.screen.view.y, 300);
  // Pinky (100 coins) sits at 1000, shown at 700: down and up in one frame.
  tap(80, 700);
  EXPECT_EQ(g.s.player[5], 1);
  EXPECT_EQ(g.s.coins, 0);
  for (int i = 0; i < 30; ++i) {
    t.run(1);
    EXPECT_DOUBLE_EQ(g.screen.view.y, 300) << i;
  }
}

TEST_F(ShopTest, TapsCountOnlyOnAStillSheetAndPointer) {
  open();
  g.s.coins = 5000;
  const auto no_tap = [&] {
    EXPECT_FALSE(played(Sound::sndBuy) || played(Sound::sndClick) || played(Sound::sndDenied));
    for (int i = 1; i < kCharacters; ++i) EXPECT_EQ(g.s.player[i], 0) << i;
  };
  // A drag that comes back to the press height before the release.
  press(80, 700);
  move(80, 650);
  move(80, 700);
  release();
  no_tap();
  // A tap while the sheet eases back from above its top.
  shop()->scrolling.axis[0].bounce = 2;
  g.screen.view.y = -40;
  t.run(1);
  tap(80, 700);
  no_tap();
  // The pointer slid between press and release.
  t.run(120);
  press(80, 690);
  move(80, 700);
  release();
  no_tap();
}

TEST_F(ShopTest, SlidingSheetTakesOnlyTheX2RowAndTheCheckbox) {
  press(100, 100);
  release();
  g.s.coins = 5000;
  t.run(3);
  ASSERT_EQ(g.s.shop_ready, 0);
  tap(80, 600);  // Bluggh, at its rest position
  EXPECT_EQ(g.s.player[1], 0);
  tap(80, 250);
  EXPECT_EQ(g.s.x2, 1);
  // The checkbox answers at its drawn place: rest y - 8 plus the sheet's drop.
  const double s = shop()->shiftin, d = s + (g.H() + 1 - s) / 5;
  press(48, 350 - 8 + g.H() - d);
  EXPECT_EQ(g.s.checked, 0);
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_EQ(saved().checked, 0);
  release();
}

TEST_F(ShopTest, DoubleCoinProductionIsBoughtOnce) {
  open();
  g.s.coins = 2000;
  tap(80, 250);
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_EQ(g.s.x2, 1);
  EXPECT_EQ(g.s.coins, 0);
  EXPECT_EQ(saved().x2, 1);
  t.run(1);
  const auto cards = calls(DrawCall::Kind::RoundRect);
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards[0].colour, g.s.palette.twitter_blue);
  EXPECT_EQ(text("2,000 coins"), nullptr);
  EXPECT_EQ(text("x2 Coin Production")->style.colour, kShadowGrey);  // the shadow first
  g.s.coins = 5000;
  tap(80, 250);
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_FALSE(played(Sound::sndDenied));
  EXPECT_EQ(g.s.coins, 5000);
}

TEST_F(ShopTest, LockTurnsGreenAsShiftRaisesTheBalance) {
  open();
  g.s.coins = 0;
  const auto lock = [&] {
    for (const DrawCall& d : calls(DrawCall::Kind::Sprite))
      if (d.sprite == Spr::sLock && d.y > 590 && d.y < 610) return d;
    ADD_FAILURE() << "no lock on Bluggh's row";
    return DrawCall{};
  };
  t.run(1);
  EXPECT_EQ(lock().frame, 0);
  EXPECT_EQ(lock().colour, kShadowGrey);
  g.input.keys_held.insert("SHIFT");
  t.run(1);
  EXPECT_EQ(g.s.coins, 10);
  EXPECT_EQ(lock().frame, 1);  // Bluggh costs 10
  EXPECT_EQ(lock().colour, g.s.palette.lime);
  t.run(4);
  EXPECT_EQ(g.s.coins, 50);
  g.input.keys_held.clear();
}

TEST_F(ShopTest, OwnedRowsShowTheirPreview) {
  g.s.hat[6] = 1;
  g.s.player[7] = 1;
  g.s.checked = 0;
  open();
  // Santa Claus Cap: layers 1, 0, 2, each after its faint shadow.
  g.screen.view.y = 2300;
  t.run(1);
  std::vector<std::pair<int, Colour>> layers;
  for (const DrawCall& d : calls(DrawCall::Kind::Sprite))
    if (d.sprite == Spr::sHat6 && d.alpha == 1) layers.push_back({int(d.frame), d.colour});
  const Palette& p = g.s.palette;
  EXPECT_EQ(layers,
            (std::vector<std::pair<int, Colour>>{{1, p.white}, {0, p.dkred}, {2, p.white}}));
  // Creamsicle's own physics, whatever the stats switch says.
  g.screen.view.y = 800;
  t.run(1);
  EXPECT_NE(text("SPEED 3#VERTICAL 20#GRAVITY 1.2"), nullptr);
}

}  // namespace
}  // namespace zl
