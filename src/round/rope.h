#pragma once
// oRope: the rope swinging round the jumper. Only the curve's middle point
// moves, up and down between two limits; each bottom pass tests the jumper.
#include <vector>

#include "platform/assets.h"
#include "platform/colour.h"
#include "platform/draw.h"
#include "platform/object.h"
#include "platform/path.h"

namespace zl {

class oRope final : public Object {
 public:
  static constexpr std::string_view Kind = "oRope";
  std::string_view kind() const override { return Kind; }
  int update_rank() const override { return 20 + ID; }  // after the jumper, rope 0 first

  enum Timer { ropeSetupTimer };
  std::string_view timer_name(int i) const override { return i == 0 ? "ropeSetupTimer" : ""; }

  void create(Game& g) override;
  void update(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void timer(Game& g, int index) override;
  void dump(Json& j) const override;

  int ID = 0;
  int offset = 256, difference = 32, vertical = 96;
  double mid = 0, limit_top = 0, limit_bottom = 0, rope_y = 0;
  int up = 1;
  long t = 0;
  double vis = 1.5, darken = 0, az = 0;
  int okies = 0;
  Path rope;

 private:
  void swing(Game& g);
  void bottom_pass(Game& g);
  void draw_rope(const Game& g) const;
  void draw_knobs(const Game& g) const;
  // The strip last drawn and what it was made from: a rope at rest is drawn
  // every frame from the same points, and laying the strip out is dear.
  struct Strip {
    std::vector<Point> points;
    Colour colour;
    double alpha = -1;
    std::vector<StripVertex> vertices;
  };
  mutable Strip strip_;
};

// One swing step of a rope's middle point: it moves by the speed, or turns in
// the first step that finds it at or past its limit (without moving then).
enum class RopeTurn { None, Top, Bottom };
RopeTurn swing_step(double& rope_y, int& up, double speed, double limit_top, double limit_bottom);

// The vertices of a strip textured with a sprite along a curve (into v).
void path_strip(const Game& g, const Path& path, double xoff, double yoff, double width, Spr sprite,
                double repeat_along, double repeat_across, Colour colour, double alpha,
                int segments_per_point, bool tiled, std::vector<StripVertex>& v);

}  // namespace zl
