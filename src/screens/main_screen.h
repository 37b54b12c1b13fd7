#pragma once
// What the controller paints: the intro credits, then sky and ground, the
// title or score, the bank, the best score, the start prompt and the first
// round's instructions.

namespace zl {

struct Game;
class oControl;

void draw_main_screen(const Game& g, const oControl& c);
// The main screen's own motion, run in the controller's late update: the
// title's bob, the bank's pulse, the prompt's slide and the banners' lift.
void main_screen_late(Game& g, oControl& c);
// The title's slide, run in the controller's update after the intro.
void title_slide(Game& g, oControl& c);
// A press on the bank corner oinks when no round is running.
void oink(Game& g);

}  // namespace zl
