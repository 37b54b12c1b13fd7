#pragma once
// oControl: start-up, the intro, every round's reset, the game's timers, the
// press capture and the developer keys. Its draw pass paints the main screen.
#include <string>

#include "online/gamejolt_session.h"
#include "platform/object.h"

namespace zl {

class oControl final : public Object {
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

  int okayy = 0;                // the intro is over
  int nn = 0;                   // the round's knob roll, 40 to 100
  double xxx = 0;               // the start prompt's slide-in offset
  double jy = 0, aa = 0;        // the title's bob and its phase
  double shy = 0;               // the title's slide offset, 0 at rest
  int phas = 0;                 // the title: 0 shown, 1 sliding away, 2 the score in its place
  double tsc = 1;               // the score's pulse scale, eases back to 1
  double title_scale = 1;       // tsc as this frame draws it, before its easing
  std::int64_t prev_score = 0;  // the score at the last pulse check
  double scale = 0;             // the bank's pulse, easing towards mscale
  double mscale = 0;            // the bank's pulse target, raised by a banked coin
  GamejoltSession link;         // the Game Jolt link's state, edited by src/online
};

// Renews the round state and creates the new round's first rope.
void reset(Game& g);

// Saves the screen as folder/name_N.png in the working folder, N the first
// number not yet taken. Only while TESTING is 1; 1 if the file exists after.
int save_screenshot(Game& g, const std::string& name, const std::string& folder);

}  // namespace zl
