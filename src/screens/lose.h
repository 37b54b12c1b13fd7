#pragma once
// oLose, the round-end screen. A trip creates it; its bookkeeping, drawing and
// replay sequence come with the round-end screen itself.
#include "platform/object.h"

namespace zl {

class oLose : public Object {
 public:
  static constexpr std::string_view Kind = "oLose";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
};

}  // namespace zl
