#pragma once
// oControl: start-up, the intro, every round's reset, the game's timers, the
// press capture and the developer keys. Its draw pass paints the main screen.
#include <array>
#include <string>

#include "platform/object.h"

namespace zl {

class oControl : public Object {
 public:
  static constexpr std::string_view Kind = "oControl";
  std::string_view kind() const override { return Kind; }
  int update_rank() const override { return 0; }

  enum Timer { introTimer, spawnTimer, achievementTimer, pulseTimer, ropeSweepTimer, pingTimer };
  std::string_view timer_name(int i) const override;

  void create(Game& g) override;
  void update(Game& g) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void timer(Game& g, int index) override;
  void async(Game& g, const AsyncEvent& e) override;
  void dump(Json& j) const override;

  // Round lifecycle.
  int okayy = 0;
  int nn = 0;
  // Title, prompt and score pulse.
  double xxx = 0, jy = 0, aa = 0, shy = 0;
  int phas = 0;
  double tsc = 1;
  double title_scale = 1;  // tsc as this frame draws it, before its easing
  long prev_score = 0;
  // Bank pulse.
  double scale = 0, mscale = 0;
  // Game Jolt link.
  int rel = 0;
  std::array<int, 2> asyncdialog{-1, -1};
  std::string uname, utoken;
  int loginrequest = -1;
  std::array<int, 3> httprequest{-1, -1, -1};
};

// Renews the round state and creates the new round's first rope.
void reset(Game& g);

// Saves the screen as folder/name_N.png in the working folder, N the first
// number not yet taken. Only while TESTING is 1; 1 if the file exists after.
int save_screenshot(Game& g, const std::string& name, const std::string& folder);

}  // namespace zl
