#pragma once
// oButton, one of the six round-end buttons: replay, sound, share, next mode,
// rope direction and shuffle. It grows in, sinks while held, fires when
// released over it and shrinks away when a replay starts.
#include <array>
#include <string>

#include "platform/colour.h"
#include "platform/object.h"

namespace zl {
struct Palette;
}

namespace zl {

class oButton final : public Object {
 public:
  static constexpr std::string_view Kind = "oButton";
  std::string_view kind() const override { return Kind; }
  enum Role { kReplay = 0, kSound = 2, kShare = 3, kMode = 4, kDirection = 5, kShuffle = 6 };

  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  int ID = -1;                // the role
  double scale = 1;           // the press scale: 1 at rest, 0.8 held in
  double sc = 1;              // the role's size factor
  double ts = 0;              // the grow-in scale, 0 to 1
  double shr = 1;             // the shrink-out scale of a replay, 1 towards 0
  int in = 0;                 // held in by the pointer
  Colour color = kPureWhite;  // the disc's colour
  double mmm = 0;             // the hint bubble's bob phase

 private:
  void activate(Game& g);
  // Sets sc and color for the role.
  void role_style(const Palette& p);
  void draw_role(const Game& g, double s) const;

  // The disc's and the icon's sizes as this frame draws them.
  double disc_size_ = 0, icon_size_ = 0;
};

}  // namespace zl
