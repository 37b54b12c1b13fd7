#pragma once
// Everything a handler can reach: the state record, the object world, the
// platform services, input, display fit, settings and the random generator.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/draw.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "world/game_state.h"

namespace zl {

class AchievementService;
class HttpClient;
class GamejoltClient;

inline constexpr int FRAME_RATE = 60;
inline constexpr double PH = 256;  // height of one frame of sPlayer

struct Services {
  Draw* draw = nullptr;
  Audio* audio = nullptr;
  Browser* browser = nullptr;
  Dialogs* dialogs = nullptr;
  Screenshots* screenshots = nullptr;
  SaveStore* save = nullptr;
  AchievementService* achievements = nullptr;
  HttpClient* http = nullptr;
  GamejoltClient* gamejolt = nullptr;  // signs and sends over http
};

struct Game {
  Game(PlatformKind k, Services svc, const AssetTable& a) : kind(k), sv(svc), assets(a) {}
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  PlatformKind kind;
  Services sv;
  const AssetTable& assets;
  Settings settings;
  GameState s;
  Engine engine{*this};
  Random rng;
  InputState input;
  ScreenFit screen;
  bool fitted = false;                // display fitting runs once per run
  bool gamejolt_set_up = false;       // the Game Jolt link is set up once per run
  std::optional<std::uint64_t> seed;  // fixed seed for tests; else the clock
  std::string work_dir = ".";         // where screenshots go
  std::string save_dir = ".";         // where the save file lives; "" for nowhere
  // How this run keeps the save (progression/save_file.h owns these).
  enum class SaveMode {
    Unclaimed,  // not yet looked at
    Saving,     // to the save file
    Apart,      // the save could not be read: to a file beside it, merged later
    Off,        // not at all (another game holds the save, no save folder)
  };
  SaveMode save_mode = SaveMode::Unclaimed;
  bool save_told = false;  // the player has been told progress is not being saved
  SaveValues save_memory;  // Off: what this run has played, kept for a restart
  bool bot = false;        // plays by itself
  // Launch parameters (name=value) as a launcher passed them; not our own options.
  std::vector<std::pair<std::string, std::string>> launch;

  Draw& draw() const { return *sv.draw; }
  double W() const { return screen.view.w; }
  double H() const { return screen.view.h; }
  bool desktop() const { return kind == PlatformKind::Desktop; }
  // Plays a cue once when sound is on.
  void snd(Sound cue) {
    if (s.sound == 1) sv.audio->play(cue);
  }
  // Seeds the generator: the fixed seed when given, else the clock.
  void randomize();
};

}  // namespace zl
