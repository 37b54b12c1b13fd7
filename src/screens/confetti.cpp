/*
 * Scatters paper pieces above the view at creation, then moves and flips them in every late update
 * and draws them at offsets from the view's corner. One index across the parallel arrays is one
 * piece. Its speeds, colour and rotation are fixed in create, while its position, horizontal scale
 * and flip direction keep changing.
 */
#include "screens/confetti.h"

#include <cmath>

#include "platform/real.h"
#include "world/depths.h"
#include "world/game.h"

namespace zl {

void oConfetti::create(Game& g) {
  depth = depth::kConfetti;
  Random& r = g.rng;
  const double W = g.W(), H = g.H();
  for (int i = 0; i < amount; ++i) {
    cxx[i] = static_cast<double>(r.range(std::lround(-W / 4), std::lround(W / 2)));
    cyy[i] = static_cast<double>(r.range(std::lround(-H / 2), -10));
    ccc[i] = make_colour_hsv(r.real(255), 205, 255);
    caa[i] = static_cast<double>(r.range(0, 360));
    css[i] = r.choose({0.5, 1.0, 1.5, 2.0});
    c11[i] = 0;
    cww[i] = r.choose({0.0625, 0.125, 0.1875, 0.25});
    c00[i] = r.real(4) - 2;
    c22[i] = 6 + r.real(6);
    // The factor runs from 1.002 to 1.02 and multiplies the distance from the view's left edge, so
    // a piece at 100 with 1.02 gains about 2 a frame from it, and more the further out it is.
    c33[i] = 1 + static_cast<double>(r.range(1, 10)) / 500;
  }
}

void oConfetti::late_update(Game&) {
  for (int i = 0; i < amount; ++i) {
    // Both tests run each frame, so the turning frame already shrinks.
    if (c11[i] == 0) {
      if (rlt(css[i], 1))
        css[i] += cww[i];
      else
        c11[i] = 1;
    }
    if (c11[i] == 1) {
      if (rgt(css[i], -1))
        css[i] -= cww[i];
      else
        c11[i] = 0;
    }
    cxx[i] += c00[i];
    cyy[i] += c22[i];
    cxx[i] *= c33[i];
  }
}

void oConfetti::draw(const Game& g) const {
  Draw& d = g.draw();
  const double vx = d.view().x, vy = d.view().y;
  for (int i = 0; i < amount; ++i)
    d.sprite(Spr::confetti, 0, vx + cxx[i], vy + cyy[i], css[i], 1, caa[i], ccc[i], 1);
}

void oConfetti::dump(Json& j) const {
  Json colours = Json::array();
  for (const Colour& c : ccc) colours.push_back({c.r, c.g, c.b});
  j["amount"] = amount;
  j["cxx"] = cxx;
  j["cyy"] = cyy;
  j["ccc"] = colours;
  j["caa"] = caa;
  j["css"] = css;
  j["c11"] = c11;
  j["cww"] = cww;
  j["c00"] = c00;
  j["c22"] = c22;
  j["c33"] = c33;
}

}  // namespace zl
