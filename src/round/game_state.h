#pragma once
// The one record of every game-wide value: progress and settings, the round in
// play, lifetime counters, data tables and the palette.
#include <array>
#include <string>

#include "platform/colour.h"
#include "platform/object.h"

namespace zl {

inline constexpr int kCharacters = 15, kHats = 13, kRopes = 10, kSkies = 7, kGrounds = 9;
inline constexpr int kModes = 10, kChallenges = 50, kAchievements = 9;

struct Palette {
  Colour red{255, 69, 0}, orange{255, 135, 23}, yellow{255, 214, 53}, lime{124, 211, 68},
      blue{36, 160, 237}, dkblue{97, 97, 255}, white{236, 240, 241}, brown{150, 40, 27},
      dkred{192, 57, 43}, purple{142, 68, 173}, pink{155, 89, 182}, twitter_blue{64, 153, 255},
      dkgreen{39, 174, 96};
};

struct GameState {
  // Progress and settings (saved).
  int active_player = 0, active_back = 0, active_ground = 0, active_hat = 0, active_rope = 0;
  std::array<int, kCharacters> player{};
  std::array<int, kSkies> back{};
  std::array<int, kGrounds> ground{};
  std::array<int, kHats> hat{};
  std::array<int, kRopes> ropee{};
  std::array<long, kModes> hi{};
  int challenge = 1;
  long coins = 0;
  int sound = 1;
  int mode = 0;
  int dirr = 1;
  int rated = 0;
  long playz = 0, hopz = 0, jumpz = 0;
  int x2 = 0;
  int checked = 1;
  int shuffle = 0;

  // Run fields (not saved).
  int ff = 1;
  int TESTING = 1;
  std::string fname = "zindaloo.ini";
  int streak = 0;
  double memes = 0;
  double save_vspeed = 0;
  double pyy = 0;
  int shop_ready = 0;
  int skippp = 0;

  // Round state.
  long scr = 0;
  double sp = 20, sp2 = 20;
  int start = 0, redo = 0, grace = 1, best = 0, pause = 0;
  int TIME = 45, TU = 0, inn = 0, hat_on = 1;
  double hat_y = 0;
  int knoo = 0;
  double ry1 = 0;

  // Tables.
  std::array<std::array<long, 15>, 5> cost{};
  std::array<double, kCharacters> _speed{}, _vertical{}, _gravity{};
  std::array<std::string, kChallenges + 2> challenge_text{};
  std::array<long, kChallenges + 2> challenge_reward{};
  std::array<std::string, kModes> SCR{};
  std::array<std::string, kAchievements> ACH{};
  std::string URL;

  Palette palette;
};

// Factory values of progress and settings, `ff`, and the challenge tables.
void set_vars(GameState& s);

// Every field under its own name; palette colours as [r, g, b].
Json dump_state(const GameState& s);

}  // namespace zl
