#pragma once
// oLose, the screen that closes a round: its message, the challenge line,
// the corners and the new-item badge. The round itself is settled by
// settle_round. Half a second later the buttons come in.
#include <array>
#include <cstdint>
#include <string>

#include "platform/object.h"

namespace zl {

struct GameState;

class oLose final : public Object {
 public:
  static constexpr std::string_view Kind = "oLose";
  std::string_view kind() const override { return Kind; }
  enum Timer { buttonsTimer };
  std::string_view timer_name(int i) const override { return i == 0 ? "buttonsTimer" : ""; }

  void create(Game& g) override;
  void timer(Game& g, int index) override;
  void late_update(Game& g) override;
  void draw(const Game& g) const override;
  void dump(Json& j) const override;

  std::array<std::string, 10> msg;  // the ten messages the round can end with
  int m = 0;                        // the one shown
  double alpha = 0;                 // the white veil's opacity, up to 0.2
  double in = 0;                    // the texts' slide-in offset, down to 0
  int f = 0;                        // frames in the "NEW RECORD!" blink
  double sw = 0;                    // the corners' slide-in offset, down to 0
  double axe = 0, aa = 0, gy = 0;   // the closing: corners out, veil out, texts down
  int ooo = 0;                      // the buttons are in: the screen draws and reacts
  int new_ = 0;                     // "new": something affordable is not owned yet
  long tt = 0;                      // frames shown; turns the "new" badge

 private:
  void draw_corners(const Game& g) const;
};

// The ten messages of a round that ended with this score and these flags.
std::array<std::string, 10> lose_messages(int best, int time_up, std::int64_t score);
// 1 when some item past index 0 is not owned and costs no more than the balance.
int new_item_available(const GameState& s);

}  // namespace zl
