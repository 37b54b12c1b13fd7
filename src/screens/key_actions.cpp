#include "screens/key_actions.h"

#include <optional>
#include <string>

#include "platform/path.h"
#include "progression/shop.h"
#include "screens/button.h"
#include "screens/lose.h"
#include "screens/renderer.h"
#include "world/game.h"

namespace zl {

namespace {

// Where a click would jump: on the jumper, clear of every corner and button.
std::optional<Point> jump_zone(Game& g) {
  if (g.engine.exists<oShop>()) return std::nullopt;  // a click there would tap a row
  return Point{g.W() / 2, g.H() / 2};
}

// The replay button, once the round-end screen shows it and is not closing.
std::optional<Point> replay_button(Game& g) {
  const oLose* lose = g.engine.first<oLose>();
  if (!lose || lose->ooo != 1 || g.s.redo == 1 || g.engine.exists<oShop>()) return std::nullopt;
  std::optional<Point> at;
  g.engine.each<oButton>([&](oButton& b) {
    if (b.ID == oButton::kReplay) at = Point{b.x, b.y};
  });
  return at;
}

// The shop's "OK" once the sheet is in place (wherever it is scrolled), else
// the pause control while a round runs.
std::optional<Point> escape(Game& g) {
  if (const oShop* shop = g.engine.first<oShop>()) {
    if (g.s.shop_ready != 1) return std::nullopt;
    const Point ok = shop->close_point(g);
    return Point{ok.x, ok.y - g.screen.view.y};
  }
  if (g.s.start == 1 && !g.engine.exists<oLose>())
    return Point{oRenderer::kControlX, oRenderer::kControlY};
  return std::nullopt;
}

std::optional<Point> target(Game& g, const std::string& key) {
  if (key == "SPACE" || key == "UP") return jump_zone(g);
  if (key == "ESCAPE" || key == "PAD_START") return escape(g);
  if (key == "RETURN") return replay_button(g);
  if (key == "PAD_A") {
    if (g.engine.exists<oLose>()) return replay_button(g);
    return jump_zone(g);
  }
  return std::nullopt;
}

// The key holding the pointer lets go, unless it went down again since.
void let_go(InputState& in) {
  const std::string by = in.held_by;
  if (!by.empty() && in.key_released(by) && !in.key_held(by)) in.proxy_release(by);
}

}  // namespace

void key_actions(Game& g) {
  InputState& in = g.input;
  let_go(in);
  for (const std::string& key : in.keys_pressed)
    if (const auto at = target(g, key)) in.proxy_press(key, at->x, at->y);
  let_go(in);  // a key tapped within one frame: its release follows in the next
}

}  // namespace zl
