#pragma once
// oNotif, the mode banner; anyone may send it away with phase 1.
#include "platform/object.h"

namespace zl {

class oNotif : public Object {
 public:
  static constexpr std::string_view Kind = "oNotif";
  std::string_view kind() const override { return Kind; }
  void dump(Json& j) const override {
    j["ID"] = ID;
    j["phase"] = phase;
  }
  int ID = -1;
  int phase = 0;
};

}  // namespace zl
