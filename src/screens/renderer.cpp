/*
 * Handles pausing and draws the overlays. The late update settles the pause control first and the
 * flash second, and draw keeps that order, so the flash covers the rest. The shown flags hold the
 * state from before this frame's press, so a pause becomes visible one frame after it takes
 * effect. While s.start is 0 or oLose exists, wait is refilled to a second's worth of frames and
 * the control stays hidden.
 */
#include "screens/renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/real.h"
#include "round/modes.h"
#include "round/player.h"
#include "screens/lose.h"
#include "world/depths.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
constexpr double kTouchRadius = 128;  // bigger than the drawn control: easy to hit
constexpr double kControlScale = 0.5;
constexpr int kBlinkBelow = 5;  // seconds left from which the countdown blinks
}  // namespace

std::string countdown_text(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ds", std::max(seconds, 0));
  return buf;
}

void oRenderer::create(Game& g) {
  depth = depth::kRenderer;
  g.s.start = 0;
  // At 60 frames a second this would be 85 frames, or 205 on the desktop, where the flash comes
  // two seconds later.
  set_timer(fadeTimer, FRAME_RATE * 3 / 2 - 5 + (g.desktop() ? 2 * FRAME_RATE : 0));
}

void oRenderer::timer(Game&, int index) {
  if (index == fadeTimer) in = 1;
}

void oRenderer::late_update(Game& g) {
  pause_control(g);
  flash(g);
}

void oRenderer::draw(const Game& g) const {
  draw_pause(g);
  draw_flash(g);
}

void oRenderer::pause_control(Game& g) {
  GameState& s = g.s;
  const InputState& input = g.input;

  if (input.pressed) ch = 1;
  if (g.engine.exists<oLose>()) wait = FRAME_RATE;
  blink(g);

  control_shown_ = paused_shown_ = false;
  if (s.start == 0) {
    wait = FRAME_RATE;
  } else if (wait <= 0) {
    if (rlt(xs, kControlScale)) xs += (kControlScale - xs) / 5;
    control_shown_ = true;
    paused_shown_ = s.pause == 1;

    oPlayer* p = g.engine.first<oPlayer>();
    if (s.pause == 0 && input.pressed && ch == 1 &&
        point_distance(input.x, input.y, kControlX, kControlY) < kTouchRadius) {
      // Clearing ch uses up this press. pause_round sets s.pause, and without this the resume test
      // below would undo the pause in the same frame.
      ch = 0;
      pause_round(g);
    }
    // Resuming takes a press anywhere, not just on the control.
    if (s.pause == 1 && input.pressed && ch == 1) {
      ch = 0;
      s.pause = 0;
      g.snd(Sound::sndClick);
      if (p) p->vspeed = vdir * s.save_vspeed;
    }
  }
  if (wait > 0) xs = 0;
  // Only whether it is above 0 matters: it stops there, so a paused round stands still.
  wait = std::max(0.0, wait - 1);
}

// Changes nothing without a running round, on the round-end screen or when already paused, so a
// second call cannot overwrite vdir.
void oRenderer::pause_round(Game& g) {
  GameState& s = g.s;
  if (s.start != 1 || s.pause == 1 || g.engine.exists<oLose>()) return;
  s.pause = 1;
  // The motion step has already added this frame's gravity; undo it to see
  // the speed the jumper's update left, whose size is save_vspeed.
  if (const oPlayer* p = g.engine.first<oPlayer>()) vdir = rlt(p->vspeed - p->gravity, 0) ? -1 : 1;
}

void oRenderer::draw_pause(const Game& g) const {
  if (!control_shown_) return;
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double vx = d.view().x, vy = d.view().y;
  if (paused_shown_) {
    d.rect(vx, vy, vx + g.W(), vy + g.H(), kBlack, 0.25);
    d.set_font(Font::fntText);
    d.set_colour(s.palette.red);
    d.set_alpha(1);
    d.set_halign(HAlign::Center);
    d.set_valign(VAlign::Middle);
    draw_text_shadow(d, vx + g.W() / 2, vy + g.H() / 2, "PAUSED");
  }
  d.sprite(Spr::sPause, 0, vx + kControlX, vy + kControlY, xs, xs, 0, kPureWhite, 1);
  if (mode_rule(s.mode).timed) draw_countdown(g);
}

// With kBlinkBelow seconds or fewer left, aaa is 0 for the first third of each cycle of about a
// second and 1 for the rest. Above that the text stays opaque.
void oRenderer::blink(Game& g) {
  aaa = ff < FRAME_RATE / 3.0 ? 0 : 1;
  if (g.s.TIME <= kBlinkBelow) {
    ff += 1;
    if (ff > FRAME_RATE) ff = 0;
  } else {
    aaa = 1;
  }
}

void oRenderer::draw_countdown(const Game& g) const {
  Draw& d = g.draw();
  d.set_font(Font::fntText);
  d.set_colour(g.s.palette.yellow);
  d.set_alpha(aaa);
  d.set_halign(HAlign::Right);
  d.set_valign(VAlign::Top);
  draw_text_transformed_shadow(d, d.view().x + g.W() - 32, d.view().y + 32,
                               countdown_text(g.s.TIME), 2 * xs, 2 * xs, 0);
  // aaa may have been 0, so full opacity is restored for whatever is drawn next.
  d.set_alpha(1);
}

// The white flash: rises for half a second, then the music starts and it falls.
void oRenderer::flash(Game& g) {
  if (in == 1) {
    alpha += 1.0 / (FRAME_RATE / 2.0);
    // Drawing clamps alpha to 1, so going on to 1.2 keeps the view fully white for a moment before
    // the fall, which runs twice as fast as the rise.
    if (rge(alpha, 1.2)) {
      in = 0;
      if (g.s.sound == 1) g.sv.audio->loop(Sound::sndMusic, 1);
    }
  }
  if (in == 0 && rgt(alpha, 0)) alpha -= 1.0 / (FRAME_RATE / 4.0);
}

void oRenderer::draw_flash(const Game& g) const {
  if (alpha <= 0) return;
  Draw& d = g.draw();
  d.rect(d.view().x, d.view().y, d.view().x + g.W(), d.view().y + g.H(), kPureWhite,
         std::clamp(alpha, 0.0, 1.0));
}

void oRenderer::dump(Json& j) const {
  j["ch"] = ch;
  j["wait"] = wait;
  j["xs"] = xs;
  j["in"] = in;
  j["alpha"] = alpha;
  j["aaa"] = aaa;
  j["ff"] = ff;
  j["vdir"] = vdir;
}

}  // namespace zl
