#pragma once
// Display fitting: the view, port, window and surface, decided once per run.
#include "platform/object.h"
#include "platform/screen.h"

namespace zl {

ScreenFit fit_display(PlatformKind kind, double dw, double dh);

// Fits the view to g.screen's display size.
void resize(Game& g);

class oResize final : public Object {
 public:
  static constexpr std::string_view Kind = "oResize";
  std::string_view kind() const override { return Kind; }
  void create(Game& g) override;
};

}  // namespace zl
