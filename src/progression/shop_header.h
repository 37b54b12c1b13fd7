#pragma once
// oHeader, a section title row of the shop with its owned counter, or the row
// with the stats checkbox.
#include <string>

#include "platform/object.h"

namespace zl {

class oHeader final : public Object {
 public:
  static constexpr std::string_view Kind = "oHeader";
  std::string_view kind() const override { return Kind; }
  enum Timer { countTimer };
  std::string_view timer_name(int i) const override { return i == 0 ? "countTimer" : ""; }

  void create(Game& g) override;
  void timer(Game& g, int index) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  std::string text;
  int type = -1;  // category whose counter is shown, -1 for none
  int check = 0;  // the checkbox row
  int col = 0;
  int amountt = 0;

 private:
  int shown_checked_ = 0;  // the box as this frame draws it, before a tap
};

inline constexpr const char* kCheckboxText =
    "Enable player unique stats? Otherwise, Tobbin's stats apply.";

}  // namespace zl
