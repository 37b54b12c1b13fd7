#include "screens/renderer.h"

#include <algorithm>

#include "platform/real.h"
#include "round/depths.h"
#include "round/game.h"

namespace zl {

void oRenderer::create(Game& g) {
  depth = depth::kRenderer;
  g.s.start = 0;
  set_timer(fadeTimer, FRAME_RATE * 3 / 2 - 5 + (g.desktop() ? 2 * FRAME_RATE : 0));
}

void oRenderer::timer(Game&, int index) {
  if (index == fadeTimer) in = 1;
}

void oRenderer::draw(Game& g) {
  // The white flash: rises for half a second, then the music starts and it falls.
  if (in == 1) {
    alpha += 1.0 / (FRAME_RATE / 2.0);
    if (rge(alpha, 1.2)) {
      in = 0;
      if (g.s.sound == 1) g.sv.audio->loop(Sound::sndMusic, 1);
    }
  }
  if (in == 0 && rgt(alpha, 0)) alpha -= 1.0 / (FRAME_RATE / 4.0);
  if (alpha > 0)
    g.draw().rect(g.draw().view().x, g.draw().view().y, g.draw().view().x + g.W(),
                  g.draw().view().y + g.H(), kPureWhite, std::clamp(alpha, 0.0, 1.0));
}

void oRenderer::dump(Json& j) const {
  j["ch"] = ch;
  j["wait"] = wait;
  j["xs"] = xs;
  j["in"] = in;
  j["alpha"] = alpha;
  j["aaa"] = aaa;
  j["ff"] = ff;
}

}  // namespace zl
