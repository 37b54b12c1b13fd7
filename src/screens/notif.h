#pragma once
// oNotif, the mode banner: a red band that slides up from the bottom, names
// the mode, rests three seconds and slides away. Anyone may send it away by
// setting phase to 1. With a message set, it carries that notice instead and
// rests longer, for the reading.
#include <array>
#include <string>

#include "platform/colour.h"
#include "platform/object.h"

namespace zl {

class oNotif final : public Object {
 public:
  static constexpr std::string_view Kind = "oNotif";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  // The message, else "n of 10. description" for the mode shown, or "" while
  // no mode is set.
  std::string text() const;

  int ID = -1;          // set by the creator right after creation
  std::string message;  // a notice, set instead of ID
  std::array<std::string, 10> desc;
  int phase = 0;  // 0 arriving or resting, 1 leaving
  double yy = 0;  // top edge of the band
  Colour color;
  int inc = 0;   // arrived
  int time = 0;  // frames spent resting
};

}  // namespace zl
