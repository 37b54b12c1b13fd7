#pragma once
// oButton, one of the six round-end buttons: replay, sound, share, next mode,
// rope direction and shuffle. It grows in, sinks while held, fires when
// released over it and shrinks away when a replay starts.
#include <array>
#include <string>

#include "platform/colour.h"
#include "platform/object.h"

namespace zl {

struct GameState;

class oButton : public Object {
 public:
  static constexpr std::string_view Kind = "oButton";
  std::string_view kind() const override { return Kind; }
  enum Role { kReplay = 0, kSound = 2, kShare = 3, kMode = 4, kDirection = 5, kShuffle = 6 };

  void draw(Game& g) override;
  void dump(Json& j) const override;

  int ID = -1;
  double scale = 1, sc = 1, ts = 0, shr = 1;
  int in = 0;
  Colour color = kPureWhite;
  double mmm = 0;

 private:
  void activate(Game& g);
  void style(const GameState& gs);
  void draw_role(Game& g, double s);
};

}  // namespace zl
