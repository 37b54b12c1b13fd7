#pragma once
// The one record of every game-wide value: progress and settings, the round in
// play, lifetime counters, data tables and the palette.
#include <array>
#include <cstdint>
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
  int active_player = 0;  // character worn
  int active_back = 0;    // sky shown
  int active_ground = 0;  // ground shown
  int active_hat = 0;     // hat worn, 0 none
  int active_rope = 0;    // rope style
  // Owned flags by item index; entry 0 of characters, skies and grounds is set,
  // of hats and ropes never (their item 0 is always available).
  std::array<int, kCharacters> player{};
  std::array<int, kSkies> back{};
  std::array<int, kGrounds> ground{};
  std::array<int, kHats> hat{};
  std::array<int, kRopes> ropee{};
  std::array<std::int64_t, kModes> hi{};  // best score per mode
  int challenge = 1;                      // current challenge, past 50 when all are done
  std::int64_t coins = 0;                 // coins in the bank
  int sound = 1;                          // sound and music on
  int mode = 0;                           // game mode, a Mode
  int dirr = 1;                           // the rope's turning direction, 1 or -1
  int rated = 0;                          // the rating prompt was shown
  std::int64_t playz = 0;                 // rounds begun
  std::int64_t hopz = 0;                  // jumps begun
  std::int64_t jumpz = 0;                 // bottom passes of any rope
  int x2 = 0;                             // doubled coin production owned
  int checked = 1;                        // each character's own jump physics apply
  int shuffle = 0;                        // a random owned outfit at every round start

  // Run fields (not saved).
  int ff = 1;                          // no round has ended since start-up
  int TESTING = 0;                     // developer keys are active
  std::string fname = "zindaloo.ini";  // the save file's name
  int streak = 0;                      // qualifying rounds in a row, for streak challenges
  double memes = 0;                    // lift of the best-score label under mode banners
  double save_vspeed = 0;              // size of the jumper's speed in its last unpaused update
  double pyy = 0;                      // raw pointer y of the last press: tells a tap from a drag
  int shop_ready = 0;                  // the shop has finished sliding in
  int skippp = 0;                      // developer request to pass the current challenge

  // Round state.
  std::int64_t scr = 0;  // the round's score
  double sp = 20;        // rope 0's speed, pixels per frame
  double sp2 = 20;       // rope 1's speed
  int start = 0;         // the first jump has been made
  int redo = 0;          // the replay's closing sequence runs
  int grace = 1;         // no rope has reached its top yet: a pass cannot trip
  int best = 0;          // the score has passed the mode's best
  int pause = 0;         // the round is paused
  int TIME = 45;         // seconds left in the timed mode
  int TU = 0;            // the timed mode's time is up
  int inn = 0;           // the replay button is held in
  int hat_on = 1;        // the hat is still on the jumper's head
  double hat_y = 0;      // how far a knocked-off hat has fallen
  int knoo = 0;          // style of the rope's end knobs; 1 and 2 spin
  double ry1 = 0;        // rope 0's middle above its rest height; rope 1 may mirror it

  // Tables, filled at set-up.
  std::array<std::array<std::int64_t, 15>, 5> cost{};                 // price by category and item
  std::array<double, kCharacters> _speed{}, _vertical{}, _gravity{};  // jump physics by character
  std::array<std::string, kChallenges + 2> challenge_text{};          // 1 to 50 used
  std::array<std::int64_t, kChallenges + 2> challenge_reward{};       // 1 to 50 used
  std::array<std::string, kModes> SCR{};                              // leaderboard ids by mode
  std::array<std::string, kAchievements> ACH{};                       // achievement ids
  std::string URL;                                                    // the store page to rate on

  Palette palette;
};

// A score above the mode's best becomes the best and marks the round's record.
void raise_best(GameState& s);

// Every field under its own name; palette colours as [r, g, b].
Json dump_state(const GameState& s);

}  // namespace zl
