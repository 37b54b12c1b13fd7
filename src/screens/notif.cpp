#include "screens/notif.h"

#include "platform/real.h"
#include "round/modes.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

namespace {
constexpr double kBand = 64;
constexpr int kRestSeconds = 3, kNoticeSeconds = 7;
}  // namespace

void oNotif::create(Game& g) {
  depth = depth::kNotif;
  ID = -1;
  message.clear();
  for (std::size_t i = 0; i < desc.size(); ++i) desc[i] = std::string(kModeRules[i].banner);
  phase = 0;
  yy = g.H() + kBand;
  color = g.s.palette.red;
  inc = 0;
  time = 0;
}

std::string oNotif::text() const {
  if (!message.empty()) return message;
  if (ID < 0 || ID >= static_cast<int>(desc.size())) return "";
  return std::to_string(ID + 1) + " of " + std::to_string(desc.size()) + ". " + desc[ID];
}

void oNotif::late_update(Game& g) {
  GameState& s = g.s;
  const double H = g.H();
  // The "HI" line follows the band only while this is the one banner; with
  // two, the main screen holds it up.
  const bool alone = g.engine.count<oNotif>() == 1;

  if (phase == 0) {
    if (rgt(yy, H - kBand)) {
      yy += (H - kBand - yy) / 5;
      if (alone && rlt(s.memes, kBand)) s.memes += (kBand - s.memes) / 5;
    }
    // Exact equality is never reached; the tolerance lets the band arrive.
    if (!rgt(yy, H - kBand)) inc = 1;
  }
  if (inc == 1) {
    time += 1;
    if (time >= (message.empty() ? kRestSeconds : kNoticeSeconds) * FRAME_RATE) phase = 1;
  }
  if (phase == 1) {
    // Aiming past the edge, so the band really gets there.
    if (rlt(yy, H + kBand)) {
      yy += (H + kBand + 4 - yy) / 5;
      if (alone && rgt(s.memes, 0)) s.memes -= s.memes / 5;
    }
    if (rge(yy, H + kBand)) destroy();
  }
}

void oNotif::draw(const Game& g) const {
  const double W = g.W(), H = g.H();
  Draw& d = g.draw();
  const double vx = d.view().x, vy = d.view().y;
  d.rect(vx, vy + yy, vx + W, vy + H, color, 1);
  d.set_font(Font::fntTiny);
  d.set_colour(kPureWhite);
  d.set_alpha(1);
  d.set_halign(HAlign::Center);
  d.set_valign(VAlign::Middle);
  d.text(vx + W / 2, vy + yy + kBand / 2, text(), 1, 1, 0, 1.75 * g.assets.font(Font::fntTiny).size,
         W - 64);
}

void oNotif::dump(Json& j) const {
  j["ID"] = ID;
  j["message"] = message;
  j["desc"] = desc;
  j["phase"] = phase;
  j["yy"] = yy;
  j["color"] = {color.r, color.g, color.b};
  j["inc"] = inc;
  j["time"] = time;
}

}  // namespace zl
