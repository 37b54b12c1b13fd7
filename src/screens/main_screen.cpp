/*
 * Paints the screen behind a round and runs its small motions, working from oControl's fields and
 * the shared game state. While c.okayy is 0 only the intro is drawn; afterwards the layers go down
 * back to front, from sky to prompt. The motion functions change the offsets and scales that the
 * drawing only reads. The title's slide also moves c.phas on, which switches the title from the
 * name to the score.
 */
#include "screens/main_screen.h"

#include <cmath>

#include "platform/real.h"
#include "progression/reward.h"
#include "progression/shop.h"
#include "round/controller.h"
#include "round/player.h"
#include "screens/lose.h"
#include "screens/notif.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {

void draw_intro(const Game& g) {
  Draw& d = g.draw();
  const double W = g.W(), H = g.H();
  d.rect(d.view().x, d.view().y, d.view().x + W, d.view().y + H, g.s.palette.orange, 1);
  d.sprite(Spr::sLogoUpper, 0, W / 2, 0.3 * H);
  d.sprite(Spr::sLogoLower, 0, W / 2, 0.7 * H);
  if (g.desktop()) d.sprite(Spr::sPsst, 0, 0, H / 2);
  d.set_font(Font::fntIntro);
  d.set_colour(kPureWhite);
  d.set_alpha(1);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  d.text(W / 2, 0.3 * H + 96, g.settings.get("INTRO_CAPTION_UPPER"));
  d.text(W / 2, 0.7 * H + 96, g.settings.get("INTRO_CAPTION_LOWER"));
}

void draw_backdrop(const Game& g) {
  Draw& d = g.draw();
  const double W = g.W(), H = g.H();
  d.sprite_tiled(Spr::sBack, g.s.active_back, 0, 0);
  const double w = g.assets.sprite(Spr::sBack).w, h = PH;
  for (double x = 0; x < W; x += w) {
    // Marks the column's first tile, the only one that gets the top piece over its bottom piece.
    bool top = true;
    for (double y = H / 2 + h / 2; y < H; y += h) {
      d.sprite(Spr::sGroundBottom, g.s.active_ground, x, y);
      if (top) d.sprite(Spr::sGroundTop, g.s.active_ground, x, y);
      top = false;
    }
  }
}

void draw_title(const Game& g, const oControl& c) {
  Draw& d = g.draw();
  const std::string text = c.phas != 2 ? "ZINDALOO" : commas(g.s.scr);
  d.set_font(Font::fntScore);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Top);
  d.set_alpha(1);
  const double x = g.W() / 2 + 4, y = 32 + c.shy + c.jy;
  static const std::vector<TextOffset> shadow = offset_grid(4, -4, 4, -4, 8);
  d.set_colour(g.s.palette.white);
  d.text_shadowed(x, y, text, kShadowGrey, shadow, c.title_scale, c.title_scale);
}

void draw_bank(const Game& g, const oControl& c) {
  Draw& d = g.draw();
  const double W = g.W(), H = g.H();
  const double s = 0.5 + c.scale;
  d.sprite(Spr::sBank, 0, W - 48, H - 32, s, s, 0, kShadowGrey, 1);
  d.sprite(Spr::sBank, 0, W - 48, H - 36, s, s, 0, {255, 128, 255}, 1);
  d.set_font(Font::fntCoins);
  d.set_colour(g.s.palette.white);
  d.set_halign(HAlign::Right);
  d.set_valign(VAlign::Middle);
  draw_text_shadow(d, W - 88, H - 28, commas(g.s.coins));
}

void draw_best(const Game& g) {
  Draw& d = g.draw();
  d.set_font(Font::fntText);
  d.set_colour(g.s.palette.white);
  d.set_halign(HAlign::Left);
  d.set_valign(VAlign::Bottom);
  // A mode outside 0 to kModes - 1 shows the first mode's best instead of reading outside hi.
  const int mode = g.s.mode >= 0 && g.s.mode < kModes ? g.s.mode : 0;
  draw_text_shadow(d, 12, g.H() - 8 - g.s.memes, "HI " + commas(g.s.hi[mode]));
}

void draw_prompt(const Game& g, const oControl& c) {
  if (g.s.start != 0) return;
  Draw& d = g.draw();
  const double W = g.W(), H = g.H();
  d.set_font(Font::fntLose);
  d.set_colour(g.s.palette.red);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  draw_text_shadow(d, W / 2 - c.xxx, H / 4, g.desktop() ? "CLICK TO JUMP" : "TAP TO JUMP");
  if (g.s.ff == 1) {
    std::string how =
        "JUMP over the ROPE to earn POINTS and sometimes COINS, which can be spent in the "
        "SHOP##HOLD to jump HIGHER";
    if (g.desktop()) how += "##Press L to login to Game Jolt";
    d.set_font(Font::fntCoins);
    d.set_colour(g.s.palette.white);
    draw_text_shadow(d, W / 2, 0.75 * H + PH / 4, how);
  }
}

}  // namespace

// Two or more banners hold the "HI" line up at 64, and none puts it back to 0; with exactly one,
// oNotif eases memes itself. This comes before the okayy test, so it also runs during the intro.
void main_screen_late(Game& g, oControl& c) {
  const int banners = g.engine.count<oNotif>();
  if (banners > 1) g.s.memes = 64;
  if (banners == 0) g.s.memes = 0;
  if (c.okayy == 0) return;
  if (c.phas != 2) {
    c.jy = 2 * std::sin(c.aa);
    c.aa += 0.075;
  } else {
    c.jy = 0;
  }
  // The title is drawn at the size it had before this frame's easing.
  c.title_scale = c.tsc;
  if (rgt(c.tsc, 1)) c.tsc -= (c.tsc - 1) / 5;
  // The bank's pulse runs while c.mscale is above c.scale. It aims 0.1 past mscale so that it can
  // get there, and then both drop to 0. With mscale at 0.5, the first step from 0 is 0.12.
  if (rlt(c.scale, c.mscale))
    c.scale += (c.mscale + 0.1 - c.scale) / 5;
  else
    c.scale = c.mscale = 0;
  if (g.s.start == 0 && rgt(c.xxx, 0)) c.xxx -= c.xxx / 5;
}

void draw_main_screen(const Game& g, const oControl& c) {
  if (c.okayy == 0) {
    draw_intro(g);
    return;
  }
  draw_backdrop(g);
  draw_title(g, c);
  draw_bank(g, c);
  draw_best(g);
  draw_prompt(g, c);
}

// Phase 0 eases the title down to 0, phase 1 lifts it past -H / 2, and phase 2 brings it down
// again. With H at 960 the lift aims at about -505, so it does pass -480 and the phase can end;
// the text changes while the title is up there.
void title_slide(Game& g, oControl& c) {
  const double H = g.H();
  if (c.phas == 0 || c.phas == 2) {
    if (rlt(c.shy, 0)) c.shy += (0 - c.shy) / 10;
  } else if (c.phas == 1) {
    if (rgt(c.shy, -H / 2))
      c.shy += (-H / 1.9 - c.shy) / 5;
    else
      c.phas = 2;
  }
}

// While s.start is not 0, only the round-end screen lets the press through. A sound that is still
// playing is not started again.
void oink(Game& g) {
  const InputState& in = g.input;
  if (!in.pressed || in.x <= g.W() - 64 || in.y <= g.H() - 64) return;
  if (!g.engine.exists<oPlayer>() || g.engine.exists<oReward>() || g.engine.exists<oShop>()) return;
  if (g.s.start != 0 && !g.engine.exists<oLose>()) return;
  if (g.s.sound == 1 && !g.sv.audio->is_playing(Sound::sndOink)) g.sv.audio->play(Sound::sndOink);
}

}  // namespace zl
