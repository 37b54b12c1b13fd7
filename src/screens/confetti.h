#pragma once
// oConfetti, the burst over a new best; reset removes it.
#include "platform/object.h"

namespace zl {

class oConfetti : public Object {
 public:
  static constexpr std::string_view Kind = "oConfetti";
  std::string_view kind() const override { return Kind; }
};

}  // namespace zl
