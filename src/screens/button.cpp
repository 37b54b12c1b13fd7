#include "screens/button.h"

#include "online/sharing.h"
#include "platform/real.h"
#include "progression/reward.h"
#include "progression/shop.h"
#include "round/modes.h"
#include "screens/notif.h"
#include "world/game.h"

namespace zl {

namespace {
// Shown only while the first challenges are current: a hint to try other modes.
constexpr int kHintUntilChallenge = 3;

double size_factor(int id) {
  switch (id) {
    case oButton::kReplay:
      return 1;
    case oButton::kSound:
    case oButton::kMode:
      return 0.4;
    case oButton::kShare:
      return 0.5;
    case oButton::kDirection:
    case oButton::kShuffle:
      return 0.3;
    default:
      return 1;
  }
}

// The button drawn on top of all those whose circle holds (x, y), or nullptr.
// Draws go back to front, larger depth first, then creation order.
const oButton* top_button_at(const Game& g, double x, double y) {
  const oButton* top = nullptr;
  const double r = g.assets.sprite(Spr::sCircle).w / 2;
  g.engine.each<oButton>([&](oButton& b) {
    if (point_distance(x, y, b.x, b.y) < r * size_factor(b.ID) && (!top || b.depth <= top->depth))
      top = &b;
  });
  return top;
}
}  // namespace

void oButton::activate(Game& g) {
  GameState& s = g.s;
  switch (ID) {
    case kReplay:
      s.redo = 1;
      break;
    case kSound:
      s.sound = s.sound == 1 ? 0 : 1;
      if (s.sound == 0)
        g.sv.audio->stop_all();
      else
        g.sv.audio->loop(Sound::sndMusic, 1);
      break;
    case kShare:
      tweet(g);
      break;
    case kMode: {
      s.mode = s.mode >= kHopsMatter ? kClassic : s.mode + 1;
      g.engine.each<oNotif>([](oNotif& n) { n.phase = 1; });
      oNotif* n = g.engine.create<oNotif>(0, 0);
      n->ID = s.mode;
      break;
    }
    case kDirection:
      if (s.dirr == 1)
        s.dirr = -1;
      else if (s.dirr == -1)
        s.dirr = 1;
      break;
    case kShuffle:
      s.shuffle = s.shuffle == 1 ? 0 : 1;
      break;
    default:
      break;
  }
}

void oButton::late_update(Game& g) {
  GameState& s = g.s;
  const InputState& input = g.input;
  if (s.redo == 1) {
    shr -= shr / 3;
    if (rle(shr, 0)) {
      destroy();
      return;
    }
  }
  // While the shop or the reward popup is open the buttons still sink but never fire.
  // Looked up only when it decides something, once: it walks every object.
  int covered_seen = -1;
  const auto covered = [&] {
    if (covered_seen < 0)
      covered_seen = g.engine.exists<oReward>() || g.engine.exists<oShop>() ? 1 : 0;
    return covered_seen == 1;
  };
  if (input.released && in == 1 && ts > 0.95 && s.redo == 0 && !covered()) activate(g);
  if (rlt(ts, 1)) ts += (1 - ts) / 5;

  // The role's size factor and colour first: the disc, the touch radius and
  // the icon all scale by them, from the first drawn frame on.
  role_style(s.palette);
  disc_size_ = scale * sc * ts * shr;

  // One press holds in one button, the one drawn on top where circles overlap,
  // so that however short the press only that one fires.
  if (input.held && top_button_at(g, input.x, input.y) == this) {
    if (s.inn == 0) {
      if (in == 0 && !covered()) g.snd(Sound::sndPress);
      in = 1;
    }
  } else {
    in = 0;
  }
  mmm += 0.075;
  if (in == 1) {
    if (rgt(scale, 0.8)) scale += (0.8 - scale) / 5;
    if (ID == kReplay) s.inn = 1;
  } else {
    if (rlt(scale, 1)) scale += (1 - scale) / 5;
    if (ID == kReplay) s.inn = 0;
  }
  icon_size_ = scale * sc * ts * shr;
  if (s.inn == 1 && ID != kReplay) in = 0;
}

void oButton::role_style(const Palette& p) {
  sc = size_factor(ID);
  switch (ID) {
    case kReplay:
      color = p.lime;
      break;
    case kSound:
    case kMode:
      color = kPureWhite;
      break;
    case kShare:
      color = p.twitter_blue;
      break;
    case kDirection:
    case kShuffle:
      color = p.white;
      break;
    default:
      break;
  }
}

void oButton::draw(const Game& g) const {
  g.draw().sprite(Spr::sCircle, 0, x, y, disc_size_, disc_size_, 0, color, 1);
  draw_role(g, icon_size_);
}

void oButton::draw_role(const Game& g, double s) const {
  const GameState& gs = g.s;
  const Palette& p = gs.palette;
  Draw& d = g.draw();
  switch (ID) {
    case kReplay:
      d.sprite(Spr::sRedo, 0, x, y, s, s, 0, p.white, 1);
      break;
    case kSound:
      d.sprite(Spr::sSound, gs.sound, x, y, s, s, 0, gs.sound == 1 ? p.dkgreen : p.red, 1);
      break;
    case kShare:
      d.sprite(Spr::sTwitter, 0, x, y, s, s, 0, p.white, 1);
      break;
    case kMode: {
      d.set_font(Font::fntText);
      d.set_colour(p.dkblue);
      d.set_alpha(1);
      d.set_halign(HAlign::Center);
      d.set_valign(VAlign::Middle);
      d.text(x, y + 2, std::string(mode_rule(gs.mode).label), s, s);
      if (gs.challenge <= kHintUntilChallenge) {
        const double hint = sc * ts * shr * 0.8;
        const double hy = y - 104 - 3 * std::sin(mmm);
        d.sprite(Spr::sDia, 0, x, hy, hint, hint, 0, kPureWhite, 0.75);
        d.sprite(Spr::sInfo, 0, x, hy, hint, hint, 0, p.red, 0.75);
      }
      break;
    }
    case kDirection:
      d.sprite(Spr::sDir, gs.dirr == 1 ? 1 : 0, x, y, s, s);
      break;
    case kShuffle:
      d.sprite(Spr::sShuffle, gs.shuffle, x, y, s, s);
      break;
    default:
      break;
  }
}

void oButton::dump(Json& j) const {
  j["ID"] = ID;
  j["scale"] = scale;
  j["sc"] = sc;
  j["ts"] = ts;
  j["shr"] = shr;
  j["in"] = in;
  j["color"] = Json::array({color.r, color.g, color.b});
  j["mmm"] = mmm;
}

}  // namespace zl
