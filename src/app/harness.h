#pragma once
// The headless harness: scripted input, the state dump and the per-frame trace.
#include <map>
#include <string>
#include <vector>

#include "platform/object.h"

namespace zl {

struct Game;
class HeadlessDialogs;
class DialogLog;
class RecordingAchievements;
class GamejoltClient;

struct ScriptEvent {
  std::string verb;  // down, move, up, rdown, rup, key, keydown, keyup, wheel, text, cancel
  double x = 0, y = 0;
  std::string arg;
};

class InputScript {
 public:
  // Reads "F verb args" lines; '#' starts a comment. Returns an error or "".
  std::string parse(const std::string& text);
  // Applies frame f's events to the game's input (and answers dialogs, noting
  // the answers in the log when one is given).
  void apply(Game& g, long f, HeadlessDialogs* dialogs, DialogLog* log = nullptr);
  bool empty() const { return events_.empty(); }
  // The first frame after `after` that has events, or -1.
  long next_event(long after) const;

 private:
  std::map<long, std::vector<ScriptEvent>> events_;
  std::map<long, std::vector<std::string>> key_ups_;  // from "key": up one frame later
};

// What went to the dialogs, the achievements service and Game Jolt; any may be absent.
struct OnlineView {
  const DialogLog* dialogs = nullptr;
  const RecordingAchievements* achievements = nullptr;
  const GamejoltClient* gamejolt = nullptr;
};
// How far the trace has shown them, so that each line shows only what is new.
struct OnlineMark {
  std::size_t dialogs = 0, posts = 0, requests = 0, answers = 0;
};

// One JSON object describing the frame just run. With a mark, the online lists
// hold only what came since it (and the mark moves on); without, everything.
Json dump_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                const std::vector<std::string>& opened, const OnlineView& online = {},
                OnlineMark* since = nullptr);

}  // namespace zl
