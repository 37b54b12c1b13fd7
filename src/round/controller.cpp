/*
 * Starts the game and keeps its rounds and timers going. create sets factory values, reads the
 * save and arms the timers: introTimer ends the intro through reset, and spawnTimer adds the
 * player two frames later. reset prepares a round by renewing fields of both GameState and
 * oControl. Presses are recorded during update, ahead of the late updates that compare against
 * them, and Game Jolt work is handed to the online functions with link as their state.
 */
#include "round/controller.h"

#include <filesystem>

#include "online/achievements.h"
#include "online/gamejolt_link.h"
#include "progression/catalogue.h"
#include "progression/save_file.h"
#include "round/modes.h"
#include "round/player.h"
#include "round/rope.h"
#include "round/set_vars.h"
#include "screens/confetti.h"
#include "screens/main_screen.h"
#include "screens/notif.h"
#include "screens/renderer.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

std::string_view oControl::timer_name(int i) const {
  // The order follows enum Timer. A new timer needs its name here and the bound below raised; an
  // index outside the bound gives an empty view.
  static constexpr std::string_view names[] = {"introTimer", "spawnTimer",     "achievementTimer",
                                               "pulseTimer", "ropeSweepTimer", "pingTimer"};
  return i >= 0 && i < 6 ? names[i] : std::string_view{};
}

void oControl::create(Game& g) {
  GameState& s = g.s;
  depth = depth::kControl;
  const int extra = g.desktop() ? 2 * FRAME_RATE : 0;
  sign_in_achievements(g);
  // Factory values come first so that init_save can put the stored ones over them.
  set_vars(s);
  init_save(g);
  g.randomize();
  set_timer(introTimer, 2 * FRAME_RATE + extra);
  s.memes = 0;
  s.TU = 0;
  s.TIME = 45;
  // Developer keys only where the settings ask for them, never for players.
  s.TESTING = g.settings.get_int("TESTING", 0) == 1 ? 1 : 0;
  // Double taps never become secondary presses on our backends: nothing to turn off.
  fill_service_ids(g);
  s.palette = Palette{};
  // Two frames behind introTimer, so the player appears in a round that reset has already set up.
  set_timer(spawnTimer, 2 * FRAME_RATE + 2 + extra);
  s.pyy = g.input.y;
  set_timer(achievementTimer, 3 * FRAME_RATE + extra);
  okayy = 0;
  fill_costs(s);
  s.save_vspeed = 0;
  g.engine.create<oRenderer>(0, 0);
  fill_physics(s);
  s.streak = 0;
  shy = -g.H() / 2;
  phas = 0;
  tsc = 1;
  prev_score = 0;
  set_timer(pulseTimer, 1);
  // If setup returns false, the ping stays unarmed until async gets an event for which
  // gamejolt_reply returns true.
  if (gamejolt_setup(g, link)) set_timer(pingTimer, kPingFrames);
  s.knoo = 0;
}

void oControl::timer(Game& g, int index) {
  switch (index) {
    case introTimer:
      reset(g);
      okayy = 1;
      break;
    case spawnTimer:
      g.engine.create<oPlayer>(g.W() / 2, g.H() / 2);
      correct_speeds(g);
      break;
    case achievementTimer:
      set_timer(achievementTimer, 30 * FRAME_RATE);
      collection_check(g);
      break;
    case pulseTimer:
      if (okayy == 1) {
        // Any change of score since the last look, two frames back, starts the pulse.
        if (g.s.scr != prev_score) tsc = 1.2;
        prev_score = g.s.scr;
      }
      set_timer(pulseTimer, 2);
      break;
    case ropeSweepTimer:
      // Armed by reset to run one frame after it creates the new rope; it clears ropes whose t has
      // passed 10.
      g.engine.each<oRope>([](oRope& r) {
        if (r.t > 10) r.destroy();
      });
      break;
    case pingTimer:
      gamejolt_ping(g);
      set_timer(pingTimer, kPingFrames);
      break;
    default:
      break;
  }
}

void oControl::update(Game& g) {
  if (g.desktop() && g.s.TESTING == 1 && g.input.rpressed) save_screenshot(g, "scr1", "folder/");
  if (okayy == 1) {
    // Kept for the shop rows, which compare it with the raw height at the release. Until the intro
    // ends it holds the value from create.
    if (g.input.pressed) g.s.pyy = g.input.raw_y;
    title_slide(g, *this);
  }
  gamejolt_update(g, link);
}

void oControl::late_update(Game& g) {
  main_screen_late(g, *this);
  if (okayy == 1 && g.s.TESTING == 1 && g.input.key_pressed("R")) g.engine.request_scene_restart();
  oink(g);
}

void oControl::draw(const Game& g) const {
  draw_main_screen(g, *this);
}

// Dialog answers and HTTP replies all belong to the Game Jolt link.
void oControl::async(Game& g, const AsyncEvent& e) {
  if (gamejolt_reply(g, link, e)) set_timer(pingTimer, kPingFrames);
}

void oControl::dump(Json& j) const {
  j["okayy"] = okayy;
  j["nn"] = nn;
  j["xxx"] = xxx;
  j["jy"] = jy;
  j["aa"] = aa;
  j["shy"] = shy;
  j["phas"] = phas;
  j["tsc"] = tsc;
  j["prev_score"] = prev_score;
  j["scale"] = scale;
  j["mscale"] = mscale;
  link.dump(j);
}

// Needs a live oControl, whose fields it writes. The player may be missing, as at the end of the
// intro, and is then skipped.
void reset(Game& g) {
  GameState& s = g.s;
  oControl* c = g.engine.first<oControl>();
  c->xxx = 1.5 * g.W();
  s.TIME = 45;
  s.TU = 0;
  g.engine.create<oRope>(0, 0);
  s.scr = 0;
  s.sp = s.sp2 = mode_rule(s.mode).reset_speed;
  c->scale = c->mscale = 0;
  s.best = 0;
  s.inn = 0;
  s.start = 0;
  c->jy = 0;
  c->aa = 0;
  s.redo = 0;
  s.grace = 1;
  c->set_timer(oControl::ropeSweepTimer, 1);
  s.hat_on = 1;
  s.hat_y = 0;
  // Counts rounds as they are set up, not as they finish, the one that ends the intro included.
  s.playz += 1;
  g.engine.destroy_all<oConfetti>();
  s.pause = 0;
  if (s.shuffle == 1) shuffle_it(g, 5);
  // Mode banners make way for the round; a notice about the save stays to be read.
  g.engine.each<oNotif>([](oNotif& n) {
    if (n.message.empty()) n.phase = 1;
  });
  correct_speeds(g);
  if (oPlayer* p = g.engine.first<oPlayer>()) p->tick = 0;
  // The cast cuts any fraction: 69.8 would become 69 and give knoo 1. 82 gives 2, every other roll
  // 0.
  c->nn = static_cast<int>(g.rng.range(40, 100));
  s.knoo = c->nn == 69 ? 1 : c->nn == 82 ? 2 : 0;
}

int save_screenshot(Game& g, const std::string& name, const std::string& folder) {
  if (g.s.TESTING != 1) return 0;
  std::string path;
  for (int n = 0;; ++n) {
    // folder must bring its own closing slash: "scr1" in "folder/" with numbers 0 and 1 taken
    // gives folder/scr1_2.png.
    path = g.work_dir + "/" + folder + name + "_" + std::to_string(n) + ".png";
    // A name that cannot even be checked ends the search too; the save then fails.
    std::error_code ec;
    // symlink_status looks at a link itself, so a link whose target is gone still counts as a
    // taken name.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found ||
        ec)
      break;
  }
  // A missing folder is not created: the image is simply not written.
  if (g.sv.screenshots) g.sv.screenshots->save_png(path);
  // The answer comes from the disk, not from the service: with no screenshot service, or a missing
  // folder, it is 0.
  std::error_code ec;
  return std::filesystem::exists(path, ec) ? 1 : 0;
}

}  // namespace zl
