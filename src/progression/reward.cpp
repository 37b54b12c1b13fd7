#include "progression/reward.h"

#include <cmath>
#include <string>

#include "platform/real.h"
#include "progression/save_file.h"
#include "world/depths.h"
#include "world/game.h"
#include "world/text.h"

namespace zl {

namespace {
// The reward of the challenge just completed.
std::int64_t reward_for(const Game& g) {
  const int i = g.s.challenge - 1;
  // Skips can carry the ladder past the table's last entry; those pay nothing.
  if (i < 0 || i >= static_cast<int>(g.s.challenge_reward.size())) return 0;
  return g.s.challenge_reward[static_cast<std::size_t>(i)];
}

std::string reward_number(int completed) {
  std::string out = completed >= 0 && completed < 10 ? "0" : "";
  return out.append(std::to_string(completed));
}
}  // namespace

void oReward::create(Game& g) {
  depth = depth::kReward;
  in = -g.H();
  pressed = 0;
  aaa = 0;
  anim = 0;
  g.snd(Sound::sndReward);
}

void oReward::update(Game& g) {
  const double H = g.H();
  if (pressed == 0) {
    if (rlt(in, H / 2)) in += (H / 2 - in) / 10;
    if (rlt(aaa, 0.25)) aaa += (0.25 - aaa) / 5;
  } else {
    // Removal waits for an update of its own, so the exit takes twelve updates at H = 960.
    if (rlt(in, 1.4 * H)) {
      in += (1.5 * H - in) / 5;
    } else {
      destroy();
    }
    aaa -= aaa / 5;
  }
  if (pressed == 0 && rge(in, H / 2 - 1) && g.input.pressed) {
    pressed = 1;
    g.s.coins += reward_for(g);
    save_update(g);
  }
}

void oReward::late_update(Game&) {
  spin_anim_ = anim;
  anim += 0.25;
}

void oReward::draw(const Game& g) const {
  Draw& d = g.draw();
  const Palette& p = g.s.palette;
  const double vx = d.view().x, vy = d.view().y;
  const double cx = vx + g.W() / 2, cy = vy + in;
  const Colour gold = merge_colour(p.yellow, p.orange, 0.5);

  d.rect(vx, vy, vx + g.W(), vy + g.H(), kPureWhite, aaa);
  for (int i = 0; i < 6; ++i)
    d.sprite(Spr::sSpin, 0, cx + 4, cy, 1, 1, 60.0 * i + 4 * spin_anim_, p.yellow, 0.5);
  d.sprite(Spr::sCircle, 0, cx, cy + 8, 1, 1, 0, gold, 1);
  d.sprite(Spr::sCircle, 0, cx, cy, 1, 1, 0, p.yellow, 1);
  d.sprite(Spr::sRibbon, std::floor(anim), cx, cy + 31, 0.5, 0.5, 0, gold, 1);

  d.set_alpha(1);
  d.set_halign(HAlign::Center);
  d.set_font(Font::fntCoins);
  d.set_colour(p.orange);
  // Orange on the yellow disc needs the drop shadow to be read.
  d.set_valign(VAlign::Top);
  draw_text_shadow(d, cx, cy - 72, "Challenge#Complete!");
  d.set_valign(VAlign::Bottom);
  draw_text_shadow(d, cx, cy + 104, std::to_string(reward_for(g)) + "COINS");
  d.set_font(Font::fntTiny);
  d.set_colour(kShadowGrey);
  d.set_valign(VAlign::Top);
  d.text(cx, cy - 100, reward_number(g.s.challenge - 1));
}

}  // namespace zl
