/*
 * Runs the jumper through each frame, along with the dust and stars thrown up at its feet. The
 * update first settles whether it stands or falls, then runs the timed clock, applies the press,
 * clamps it to the ground and scores, so the ropes, which update after it, test a finished
 * position. The ropes write back: a trip sets lose, a bounce sets vspeed. The hat's fall is
 * stepped in late_update, after its pose for drawing is stored.
 */
#include "round/player.h"

#include <algorithm>
#include <cmath>

#include "platform/real.h"
#include "progression/catalogue.h"
#include "progression/save_file.h"
#include "round/controller.h"
#include "round/modes.h"
#include "round/set_vars.h"
#include "screens/lose.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

namespace {
constexpr double kJumpZone = 128;  // presses in the left or top strip never jump
}

void oPlayer::create(Game& g) {
  depth = depth::kPlayer;
  tick = 0;
  g.s.skippp = 0;
  const int c = g.s.active_player;
  // Three frames per character: character 4 uses 12, 13 and 14.
  stand = 3 * c, jump = 3 * c + 1, sad = 3 * c + 2;
  // The spawn height becomes the ground for every later test.
  ground_y = y;
  frame = stand;
  hold = 0;
  lose = 0;
  max_ach = 0, angg = 0, accu = 0;
  letgo = 1;
  g.s.pause = 0;
  own_speed = 2, own_vertical = 12, own_gravity = 0.8;
}

double oPlayer::drawn_height() const {
  return PH * yscale;
}

void oPlayer::update(Game& g) {
  GameState& s = g.s;
  const InputState& in = g.input;
  x = g.W() / 2;
  if (s.TESTING == 1) {
    if (in.key_pressed("X")) {
      // Wipe progress, save the factory values and start over as at launch.
      set_vars(s);
      save_update(g);
      g.engine.request_game_restart();
    }
    if (in.key_pressed("SHIFT")) s.skippp = 1;
  }
  // Leaves before the clock, the press and the scoring, so none of them advance during a pause.
  // The upward speed is not kept: a jump paused in mid-air goes on as a fall.
  if (s.pause == 1) {
    vspeed = 0;
    gravity = 0;
    return;
  }
  const int c = s.active_player;
  stand = 3 * c, jump = 3 * c + 1, sad = 3 * c + 2;
  const bool lost = g.engine.exists<oLose>();

  if (rlt(y, ground_y)) {
    gravity = own_gravity;
  } else {
    hold = 1;
    vspeed = 0;
    gravity = 0;
    // Refreshed only on the ground, so in the air it keeps the value from take-off and a held
    // press goes on pushing. A press held since before the landing gives 0 here and cannot jump.
    letgo = in.pressed ? 1 : 0;
  }

  const ModeRule& rule = mode_rule(s.mode);
  if (s.start == 1 && rule.timed && !lost) {
    if (s.TIME > 0) {
      // Counts frames, and only once the first jump has set start. At TIME 0, TU blocks further
      // pushes.
      tick += 1;
      if (tick >= FRAME_RATE) {
        tick = 0;
        g.snd(Sound::sndTick);
        s.TIME -= 1;
      }
    }
    if (s.TIME == 0) s.TU = 1;
  }

  if (in.held && in.y > kJumpZone && in.x > kJumpZone && hold == 1 && lose == 0 && !lost &&
      letgo == 1 && s.TU == 0) {
    // Zero speed marks the take-off: it gets an extra half push and counts the hop once. With a
    // push of 2 and a top of 12, leaving gravity out, vspeed goes -3, -5, -7 and on to -13, then
    // is set to -12 and hold ends.
    if (req(vspeed, 0)) {
      // Tested before start becomes 1, so only the round's first jump moves the controller on.
      if (s.ff == 1 && s.start == 0) g.engine.first<oControl>()->phas = 1;
      s.start = 1;
      g.snd(Sound::sndJump);
      vspeed -= own_speed / 2;
      dust(g);
      if (rule.point == ModeRule::Point::JumpBegun) s.scr += 1;
      s.hopz += 1;
    }
    if (rgt(vspeed, -own_vertical)) {
      vspeed -= own_speed;
    } else {
      vspeed = -own_vertical;
      hold = 0;
      max_ach = 1;
    }
  }
  if (rgt(vspeed, 0.1)) max_ach = 0;
  if (in.released) hold = 0;

  // Rising narrows the figure and falling flattens it, by a tenth at most: vspeed -5 gives xscale
  // 0.95 and yscale 1, while +5 swaps them.
  xscale = std::clamp(1 + vspeed / 100, 0.9, 1.0);
  yscale = std::clamp(1 - vspeed / 100, 0.9, 1.0);

  if (rgt(y, ground_y)) y = ground_y;
  grounded = req(y, ground_y) ? 1 : 0;
  frame = grounded ? stand : jump;
  if (lose == 1) frame = sad;

  s.save_vspeed = std::fabs(vspeed);
  // One point for each frame in the air, not for each jump.
  if (rule.point == ModeRule::Point::Airborne && !grounded && !lost && s.start == 1) s.scr += 1;
  // After this frame's own point, so that the best shown live is the score shown.
  if (lose == 0) raise_best(s);
}

void oPlayer::late_update(Game& g) {
  GameState& s = g.s;
  if (g.input.wheel_up && s.active_hat > 0) s.active_hat -= 1;
  if (g.input.wheel_down && s.active_hat < 11) s.active_hat += 1;
  hat_y_drawn_ = s.hat_y;
  hat_angle_drawn_ = angg;
  // Only the tall hats tumble off when the rope knocks them.
  if (s.hat_on == 0 && (s.active_hat == 2 || s.active_hat == 9 || s.active_hat == 10)) {
    // The step grows by 1 a frame: 5, 6, 7, so a hat starting at 0 is at 18 after three frames.
    if (s.hat_y < g.H()) s.hat_y += 5 + accu;
    angg += 5;
    accu += 1;
  }
}

void oPlayer::draw(const Game& g) const {
  const GameState& s = g.s;
  Draw& d = g.draw();
  const double lift = ground_y - y;
  // The shadow shrinks with height: 100 above the ground it is drawn at 0.55 instead of 0.75.
  const double shadow = 0.75 - lift / 500;
  d.sprite(Spr::sShadow, 0, x, ground_y + PH / 2, shadow, shadow, 0, kPureWhite, 0.25);
  d.sprite(Spr::sPlayer, frame, x, y + 8 * lose, xscale, yscale, 0, kPureWhite, 1);

  const int f = static_cast<int>(frame);
  // The head sits at a different height in each pose, measured from the top of the drawn figure.
  const double seat = f == stand ? 65 : f == jump ? 57 : 89;
  const double hy = std::floor(y - drawn_height() / 2) + seat;
  if (s.active_hat >= 1 && s.active_hat <= 12) {
    for (int layer : hat_draw_order(s.active_hat))
      d.sprite(hat_sprite(s.active_hat), layer, x, hy + hat_y_drawn_, xscale, yscale,
               hat_angle_drawn_, hat_tint(s, s.active_hat, layer), 1);
  }
}

void oPlayer::dump(Json& j) const {
  j["stand"] = stand;
  j["jump"] = jump;
  j["sad"] = sad;
  j["ground_y"] = ground_y;
  j["hold"] = hold;
  j["letgo"] = letgo;
  j["lose"] = lose;
  j["max_ach"] = max_ach;
  j["grounded"] = grounded;
  j["tick"] = tick;
  j["__speed"] = own_speed;
  j["__vertical"] = own_vertical;
  j["__gravity"] = own_gravity;
  j["angg"] = angg;
  j["accu"] = accu;
}

void correct_speeds(Game& g) {
  oPlayer* p = g.engine.first<oPlayer>();
  if (!p) return;
  p->angg = 0;
  p->accu = 0;
  // Written first, so that an index out of range or checked off leaves these values standing.
  p->own_speed = 2, p->own_vertical = 12, p->own_gravity = 0.8;
  const int c = g.s.active_player;
  if (g.s.checked == 1 && c >= 0 && c < kCharacters) {
    p->own_speed = g.s._speed[c];
    p->own_vertical = g.s._vertical[c];
    p->own_gravity = g.s._gravity[c];
  }
}

void dust(Game& g) {
  oPlayer* p = g.engine.first<oPlayer>();
  if (!p) return;
  const double feet = p->y + PH / 2;
  g.engine.create<oDust>(p->x - 32, feet)->set_motion(2, 135);
  g.engine.create<oDust>(p->x + 32, feet)->set_motion(2, 45);
  g.engine.create<oDust>(p->x, feet)->set_motion(1, 90);
}

void spawn_stars(Game& g) {
  oPlayer* p = g.engine.first<oPlayer>();
  if (!p) return;
  // Uses the scaled height, unlike dust, so the stars start at the feet of a flattened figure too.
  const double feet = p->y + p->drawn_height() / 2;
  g.engine.create<oStar>(p->x - 32, feet)->set_motion(5, 135);
  g.engine.create<oStar>(p->x + 32, feet)->set_motion(5, 45);
  g.engine.create<oStar>(p->x, feet)->set_motion(5, 90);
}

void oDust::create(Game&) {
  depth = depth::kDust;
}

void oDust::update(Game&) {
  // From 0.5 the puff lasts about 25 updates.
  if (rgt(alpha, 0))
    alpha -= 0.02;
  else
    destroy();
}

void oDust::draw(const Game& g) const {
  g.draw().sprite(Spr::sDust, 0, x, y, 1, 1, 0, kPureWhite, std::clamp(alpha, 0.0, 1.0));
}

void oStar::create(Game&) {
  depth = depth::kStar;
}

void oStar::update(Game& g) {
  gravity = 0.4;
  if (rgt(xscale, 0))
    xscale -= 0.02;
  else
    destroy();
  // Each star spins towards its own side of the screen; one exactly on the centre line does not
  // turn.
  if (x < g.W() / 2) angle -= 2;
  if (x > g.W() / 2) angle += 2;
  yscale = xscale;
}

void oStar::draw(const Game& g) const {
  if (xscale > 0)
    g.draw().sprite(Spr::sStar, 0, x, y, xscale, yscale, angle, g.s.palette.yellow, 1);
}

}  // namespace zl
