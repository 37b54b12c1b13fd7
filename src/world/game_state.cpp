/*
 * Applies the new-best rule to a game record and flattens such a record into one JSON object. Both
 * work on the record the caller passes in: the first may change it, the second only reads it.
 */
#include "world/game_state.h"

namespace zl {

namespace {
Json rgb(Colour c) {
  return Json::array({c.r, c.g, c.b});
}
}  // namespace

// A mode outside 0 to kModes - 1 is turned away before it can index hi. An equal score is no
// record: with a best of 50, scoring 50 changes nothing, while 51 is stored and sets best, which
// is not cleared here.
void raise_best(GameState& s) {
  if (s.mode < 0 || s.mode >= kModes || s.scr <= s.hi[s.mode]) return;
  s.hi[s.mode] = s.scr;
  s.best = 1;
}

// Fields are listed by hand, so one added to GameState stays out of the dump until it gets a line
// here.
Json dump_state(const GameState& s) {
  Json j;
  j["active_player"] = s.active_player;
  j["active_back"] = s.active_back;
  j["active_ground"] = s.active_ground;
  j["active_hat"] = s.active_hat;
  j["active_rope"] = s.active_rope;
  j["player"] = s.player;
  j["back"] = s.back;
  j["ground"] = s.ground;
  j["hat"] = s.hat;
  j["ropee"] = s.ropee;
  j["hi"] = s.hi;
  j["challenge"] = s.challenge;
  j["coins"] = s.coins;
  j["sound"] = s.sound;
  j["mode"] = s.mode;
  j["dirr"] = s.dirr;
  j["rated"] = s.rated;
  j["playz"] = s.playz;
  j["hopz"] = s.hopz;
  j["jumpz"] = s.jumpz;
  j["x2"] = s.x2;
  j["checked"] = s.checked;
  j["shuffle"] = s.shuffle;
  j["ff"] = s.ff;
  j["TESTING"] = s.TESTING;
  j["fname"] = s.fname;
  j["streak"] = s.streak;
  j["memes"] = s.memes;
  j["save_vspeed"] = s.save_vspeed;
  j["pyy"] = s.pyy;
  j["shop_ready"] = s.shop_ready;
  j["skippp"] = s.skippp;
  j["scr"] = s.scr;
  j["sp"] = s.sp;
  j["sp2"] = s.sp2;
  j["start"] = s.start;
  j["redo"] = s.redo;
  j["grace"] = s.grace;
  j["best"] = s.best;
  j["pause"] = s.pause;
  j["TIME"] = s.TIME;
  j["TU"] = s.TU;
  j["inn"] = s.inn;
  j["hat_on"] = s.hat_on;
  j["hat_y"] = s.hat_y;
  j["knoo"] = s.knoo;
  j["ry1"] = s.ry1;
  j["cost"] = s.cost;
  j["_speed"] = s._speed;
  j["_vertical"] = s._vertical;
  j["_gravity"] = s._gravity;
  j["challenge_text"] = s.challenge_text;
  j["challenge_reward"] = s.challenge_reward;
  j["SCR"] = s.SCR;
  j["ACH"] = s.ACH;
  j["URL"] = s.URL;
  // Colours share the top level with the fields above, so a field named like a colour would clash
  // with it.
  const Palette& p = s.palette;
  j["red"] = rgb(p.red);
  j["orange"] = rgb(p.orange);
  j["yellow"] = rgb(p.yellow);
  j["lime"] = rgb(p.lime);
  j["blue"] = rgb(p.blue);
  j["dkblue"] = rgb(p.dkblue);
  j["white"] = rgb(p.white);
  j["brown"] = rgb(p.brown);
  j["dkred"] = rgb(p.dkred);
  j["purple"] = rgb(p.purple);
  j["pink"] = rgb(p.pink);
  j["twitter_blue"] = rgb(p.twitter_blue);
  j["dkgreen"] = rgb(p.dkgreen);
  return j;
}

}  // namespace zl
