// The overlays: the pause control and its veil, the timed mode's countdown,
// the mode banner and the confetti burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "round/player.h"
#include "round/rope.h"
#include "round/settle.h"
#include "screens/confetti.h"
#include "screens/lose.h"
#include "screens/notif.h"
#include "screens/renderer.h"
#include "test_game.h"

namespace zl {
namespace {

// After the intro, with the jumper standing and the rope taken away so that
// no bottom pass can end the round under the test's feet.
struct OverlayTest : ::testing::Test {
  test::TestGame t;
  Game& g = *t.g;

  void SetUp() override {
    t.run(245);
    g.engine.destroy_all<oRope>();
    t.run(1);
    ASSERT_TRUE(g.engine.exists<oPlayer>());
  }

  oRenderer& r() { return *g.engine.first<oRenderer>(); }
  oPlayer& p() { return *g.engine.first<oPlayer>(); }

  // A one-frame press; the release comes with the next frame.
  void press(double x, double y) {
    g.input.x = g.input.raw_x = x;
    g.input.y = g.input.raw_y = y;
    g.input.pressed = g.input.held = true;
    t.run(1);
    g.input.held = false;
    g.input.released = true;
  }
  bool played(Sound s) const {
    const auto& v = t.audio.played_this_frame();
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  const DrawCall* find(Spr s) const {
    for (const DrawCall& d : t.draw.calls())
      if (d.kind == DrawCall::Kind::Sprite && d.sprite == s) return &d;
    return nullptr;
  }
  const DrawCall* find_text(const std::string& text, Colour c) const {
    for (const DrawCall& d : t.draw.calls())
      if (d.kind == DrawCall::Kind::Text && d.text == text && d.style.colour == c) return &d;
    return nullptr;
  }
  // The first jump, then on until the control has come in; the jumper is down again.
  void start_round() {
    press(320, 600);
    t.run(70);
    ASSERT_EQ(g.s.start, 1);
    ASSERT_NE(find(Spr::sPause), nullptr);
    ASSERT_EQ(p().grounded, 1);
  }
};

TEST_F(OverlayTest, ControlComesInOnTheFrameRateThFrameOfTheRound) {
  for (int i = 0; i < 30; ++i) {
    t.run(1);
    EXPECT_EQ(find(Spr::sPause), nullptr) << "before the first jump";
  }
  press(320, 600);  // frame 1 of the round
  int first_shown = 0;
  for (int frame = 2; frame <= 70 && first_shown == 0; ++frame) {
    t.run(1);
    if (find(Spr::sPause)) first_shown = frame;
  }
  EXPECT_EQ(first_shown, FRAME_RATE);
  const DrawCall* c = find(Spr::sPause);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->x, 64);
  EXPECT_DOUBLE_EQ(c->y, 64);
  EXPECT_DOUBLE_EQ(c->xscale, 0.1);  // a fifth of the way from nothing to 0.5
  EXPECT_DOUBLE_EQ(c->yscale, 0.1);
}

TEST_F(OverlayTest, PressAt140BothJumpsAndPausesThenResumesRising) {
  start_round();
  press(140, 140);
  EXPECT_TRUE(played(Sound::sndJump));
  EXPECT_EQ(g.s.pause, 1);
  EXPECT_DOUBLE_EQ(g.s.save_vspeed, 3);
  const double y = p().y;
  EXPECT_LT(y, p().ground_y);

  t.run(20);
  EXPECT_DOUBLE_EQ(p().y, y) << "nothing moves while paused";
  EXPECT_TRUE(find_text("PAUSED", g.s.palette.red));
  EXPECT_NE(find(Spr::sPause), nullptr);

  press(600, 900);
  EXPECT_EQ(g.s.pause, 0);
  EXPECT_TRUE(played(Sound::sndClick));
  EXPECT_DOUBLE_EQ(p().vspeed, -3) << "the jump goes on upward";
  EXPECT_DOUBLE_EQ(g.s.save_vspeed, 3);
  t.run(1);
  EXPECT_LT(p().y, y);
  EXPECT_EQ(find_text("PAUSED", g.s.palette.red), nullptr);
}

TEST_F(OverlayTest, ResumeGivesBackTheSpeedInTheDirectionItHad) {
  start_round();
  // A full held jump, paused on the way up and again on the way down.
  g.input.x = g.input.raw_x = 320;
  g.input.y = g.input.raw_y = 600;
  g.input.pressed = g.input.held = true;
  t.run(1);
  ASSERT_TRUE(t.run_until([&] { return p().vspeed < -5; }, 20));
  g.input.held = false;
  g.input.released = true;
  for (bool rising : {true, false}) {
    SCOPED_TRACE(rising ? "rising" : "falling");
    if (!rising) {
      ASSERT_TRUE(t.run_until([&] { return p().vspeed > 2; }, 60));
    }
    press(64, 64);  // no jump from the top-left corner
    ASSERT_EQ(g.s.pause, 1);
    const double stored = g.s.save_vspeed;
    ASSERT_GT(stored, 0);
    t.run(5);
    EXPECT_DOUBLE_EQ(p().vspeed, 0);
    press(400, 700);
    ASSERT_EQ(g.s.pause, 0);
    EXPECT_DOUBLE_EQ(p().vspeed, rising ? -stored : stored);
  }
}

TEST_F(OverlayTest, OnePressNeverPausesAndResumesAtOnce) {
  start_round();
  press(300, 300);
  EXPECT_EQ(g.s.pause, 0) << "outside the circle";
  t.run_until([&] { return p().grounded == 1; }, 60);

  press(64 + 90, 64 + 90);  // inside the circle of 128, well off the drawn control
  EXPECT_EQ(g.s.pause, 1);
  t.run(3);
  EXPECT_EQ(g.s.pause, 1);

  press(64, 64);  // on the control itself: resumes, and that same press cannot pause again
  EXPECT_EQ(g.s.pause, 0);
  EXPECT_TRUE(played(Sound::sndClick));
  t.run(3);
  EXPECT_EQ(g.s.pause, 0);
}

TEST_F(OverlayTest, ControlAndCountdownHiddenBeforeTheRoundAndOnItsEnd) {
  g.s.mode = 9;
  t.run(100);
  EXPECT_EQ(find(Spr::sPause), nullptr);
  EXPECT_EQ(find_text("45s", g.s.palette.yellow), nullptr);
  press(64, 64);
  EXPECT_EQ(g.s.pause, 0);
  EXPECT_EQ(g.s.start, 0);

  start_round();
  EXPECT_NE(find_text(countdown_text(g.s.TIME), g.s.palette.yellow), nullptr);

  settle_round(g);
  t.run(1);
  EXPECT_EQ(find(Spr::sPause), nullptr);
  EXPECT_EQ(find_text(countdown_text(g.s.TIME), g.s.palette.yellow), nullptr);
  EXPECT_EQ(r().xs, 0);
  press(64, 64);
  EXPECT_EQ(g.s.pause, 0);
}

TEST_F(OverlayTest, CountdownTextPlacementAndBlink) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case& c : {Case{45, "45s"}, Case{10, "10s"}, Case{9, "09s"}, Case{0, "00s"}})
    EXPECT_EQ(countdown_text(c.seconds), c.text);

  g.s.mode = 9;
  start_round();
  const DrawCall* c = find_text(countdown_text(g.s.TIME), g.s.palette.yellow);
  ASSERT_NE(c, nullptr);
  EXPECT_DOUBLE_EQ(c->x, 640 - 32);
  EXPECT_DOUBLE_EQ(c->y, 32);
  EXPECT_EQ(c->style.halign, HAlign::Right);
  EXPECT_EQ(c->style.valign, VAlign::Top);
  EXPECT_EQ(c->style.font, Font::fntText);
  EXPECT_DOUBLE_EQ(c->xscale, 2 * r().xs);

  // Over most of a second: how many frames the countdown is invisible, and
  // the first of them (0 when none).
  struct Blink {
    int hidden = 0, first = 0;
  };
  auto blink = [&](int seconds) {
    g.s.TIME = seconds;
    p().tick = 0;  // a whole second before the clock moves
    Blink b;
    for (int i = 1; i < FRAME_RATE; ++i) {
      t.run(1);
      const DrawCall* d = find_text(countdown_text(seconds), g.s.palette.yellow);
      EXPECT_NE(d, nullptr);
      if (d && d->style.alpha == 0 && b.hidden++ == 0) b.first = i;
    }
    return b;
  };
  EXPECT_EQ(blink(6).hidden, 0);
  EXPECT_EQ(r().ff, 0) << "the phase waits above five seconds";
  const Blink five = blink(5);
  EXPECT_EQ(five.hidden, FRAME_RATE / 3);
  EXPECT_EQ(five.first, 1);
  // The phase carries on: 59 and 60 come round before the next dark third.
  const Blink one = blink(1);
  EXPECT_EQ(one.hidden, FRAME_RATE / 3);
  EXPECT_EQ(one.first, 3);
}

struct BannerTest : OverlayTest {
  oNotif* banner(int id) {
    oNotif* n = g.engine.create<oNotif>(0, 0);
    n->ID = id;
    return n;
  }
  bool alive(oNotif* n) {
    bool found = false;
    g.engine.each<oNotif>([&](oNotif& o) { found |= &o == n; });
    return found;
  }
};

TEST_F(BannerTest, ArrivesIn74thFrameRestsThreeSecondsAndLeaves) {
  oNotif* n = banner(0);
  EXPECT_DOUBLE_EQ(n->yy, g.H() + 64);
  int frames = 0;
  while (n->inc == 0 && frames < 200) {
    t.run(1);
    ++frames;
  }
  EXPECT_EQ(frames, 74);
  EXPECT_NEAR(n->yy, g.H() - 64, 0.00001);
  EXPECT_NEAR(g.s.memes, 64, 0.001);

  int rest = 1;  // the arrival frame already counts
  while (n->phase == 0 && rest < 400) {
    t.run(1);
    ++rest;
  }
  EXPECT_EQ(rest, 3 * FRAME_RATE);

  int leaving = 0;
  while (alive(n) && leaving < 100) {
    t.run(1);
    ++leaving;
  }
  EXPECT_GE(leaving, 15);
  EXPECT_LE(leaving, 17);
  EXPECT_GT(g.s.memes, 0);
  EXPECT_LT(g.s.memes, 4);
  t.run(1);
  EXPECT_EQ(g.s.memes, 0);
}

TEST_F(BannerTest, SentAwayFromOutsideLeavesAtOnce) {
  oNotif* n = banner(3);
  t.run(10);
  const double y = n->yy;
  n->phase = 1;
  t.run(1);
  EXPECT_GT(n->yy, y);
  EXPECT_EQ(n->inc, 0);
  EXPECT_TRUE(t.run_until([&] { return !alive(n); }, 30));
}

TEST_F(BannerTest, TextAndBand) {
  struct Case {
    int id;
    const char* text;
  };
  for (const Case& c :
       {Case{0, "1 of 10. gradual speed increase"},
        Case{9, "10 of 10. like classic mode, but every single jump earns you a point. Timed."}}) {
    oNotif* n = banner(c.id);
    EXPECT_EQ(n->text(), c.text);
    t.run(100);
    const DrawCall* txt = find_text(c.text, kPureWhite);
    ASSERT_NE(txt, nullptr);
    EXPECT_EQ(txt->style.font, Font::fntTiny);
    EXPECT_DOUBLE_EQ(txt->x, g.W() / 2);
    EXPECT_DOUBLE_EQ(txt->y, n->yy + 32);
    EXPECT_EQ(txt->style.halign, HAlign::Center);
    EXPECT_EQ(txt->style.valign, VAlign::Middle);
    EXPECT_DOUBLE_EQ(txt->wrap_width, g.W() - 64);
    EXPECT_DOUBLE_EQ(txt->line_sep, 1.75 * g.assets.font(Font::fntTiny).size);
    bool band = false;
    for (const DrawCall& d : t.draw.calls())
      band |= d.kind == DrawCall::Kind::Rect && d.colour == g.s.palette.red && d.x == 0 &&
              d.y == n->yy && d.w == g.W() && d.h == g.H();
    EXPECT_TRUE(band);
    n->destroy();
    t.run(1);
  }
}

TEST_F(BannerTest, TwoBannersHoldTheHiLineUpUntilOneIsLeft) {
  oNotif* first = banner(1);
  t.run(5);
  EXPECT_LT(g.s.memes, 60);
  first->phase = 1;  // as the mode button does before making the next one
  oNotif* second = banner(2);
  int together = 0;
  while (alive(first) && together < 40) {
    t.run(1);
    ++together;
    if (alive(first)) {
      EXPECT_EQ(g.s.memes, 64);
    }
  }
  EXPECT_GT(together, 1);
  // The second one alone now: still arriving, and the line stays up.
  EXPECT_EQ(second->inc, 0);
  t.run(1);
  EXPECT_EQ(g.s.memes, 64);
  second->phase = 1;
  t.run(1);
  EXPECT_DOUBLE_EQ(g.s.memes, 64 * 0.8) << "alone and leaving, it lowers the line";
}

// A mixer that layers every loop it is asked for, as a real one would, to see
// how many music loops the game has running.
struct LayeringAudio : Audio {
  int music = 0;
  void play(Sound) override {}
  void loop(Sound s, int) override { music += s == Sound::sndMusic; }
  bool is_playing(Sound s) override { return s == Sound::sndMusic && music > 0; }
  void stop_all() override { music = 0; }
};

TEST(MusicTest, OneLoopAtATimeAcrossRestarts) {
  for (const char* key : {"R", "X"}) {
    test::TestGame t;
    LayeringAudio audio;
    t.g->sv.audio = &audio;
    t.run(300);
    ASSERT_EQ(audio.music, 1) << key;  // the flash started it
    ASSERT_EQ(t.script.parse("300 key " + std::string(key) + "\n"), "");
    t.run(2);
    EXPECT_EQ(audio.music, 0) << key;  // the new scene's intro is silent, as at launch
    t.run(300);
    EXPECT_EQ(audio.music, 1) << key;
  }
}

TEST_F(OverlayTest, ConfettiStartsAboveTheViewAndFlipsMovesAndSpreads) {
  oConfetti* c = g.engine.create<oConfetti>(0, 0);
  const double W = g.W(), H = g.H();
  for (int i = 0; i < oConfetti::amount; ++i) {
    EXPECT_GE(c->cxx[i], -W / 4);
    EXPECT_LE(c->cxx[i], W / 2);
    EXPECT_GE(c->cyy[i], -H / 2);
    EXPECT_LE(c->cyy[i], -10);
    EXPECT_EQ(c->cxx[i], std::floor(c->cxx[i]));
    EXPECT_GE(c->c00[i], -2);
    EXPECT_LT(c->c00[i], 2);
    EXPECT_GE(c->c22[i], 6);
    EXPECT_LT(c->c22[i], 12);
    const double k = std::round((c->c33[i] - 1) * 500);
    EXPECT_GE(k, 1);
    EXPECT_LE(k, 10);
    EXPECT_DOUBLE_EQ(c->c33[i], 1 + k / 500);
    EXPECT_EQ(c->c11[i], 0);
    // Full value and a fixed saturation: the brightest channel is always 255.
    EXPECT_EQ(std::max({c->ccc[i].r, c->ccc[i].g, c->ccc[i].b}), 255);
  }

  // Piece 0 at the top of its flip turns and already shrinks; piece 1 at the
  // bottom turns back without moving this frame.
  c->css[0] = 1, c->c11[0] = 0;
  c->css[1] = -1, c->c11[1] = 1;
  c->css[2] = 0.5, c->c11[2] = 0;
  std::vector<double> x(3), y(3);
  for (int i = 0; i < 3; ++i) x[i] = c->cxx[i], y[i] = c->cyy[i];
  g.screen.view.x = 40;  // a scrolled view: the burst goes with it
  g.screen.view.y = 200;
  t.run(1);
  EXPECT_EQ(c->c11[0], 1);
  EXPECT_DOUBLE_EQ(c->css[0], 1 - c->cww[0]);
  EXPECT_EQ(c->c11[1], 0);
  EXPECT_DOUBLE_EQ(c->css[1], -1);
  EXPECT_DOUBLE_EQ(c->css[2], 0.5 + c->cww[2]);

  std::vector<const DrawCall*> pieces;
  for (const DrawCall& d : t.draw.calls())
    if (d.kind == DrawCall::Kind::Sprite && d.sprite == Spr::confetti) pieces.push_back(&d);
  ASSERT_EQ(pieces.size(), 50u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(c->cxx[i], (x[i] + c->c00[i]) * c->c33[i]);
    EXPECT_DOUBLE_EQ(c->cyy[i], y[i] + c->c22[i]);
    EXPECT_DOUBLE_EQ(pieces[i]->x, 40 + c->cxx[i]);
    EXPECT_DOUBLE_EQ(pieces[i]->y, 200 + c->cyy[i]);
    EXPECT_DOUBLE_EQ(pieces[i]->xscale, c->css[i]);
    EXPECT_DOUBLE_EQ(pieces[i]->yscale, 1);
    EXPECT_DOUBLE_EQ(pieces[i]->angle, c->caa[i]);
    EXPECT_EQ(pieces[i]->colour, c->ccc[i]);
  }
}

}  // namespace
}  // namespace zl
