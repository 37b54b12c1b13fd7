#pragma once
// The headless harness: scripted input, the state dump and the per-frame trace.
#include <map>
#include <string>
#include <vector>

#include "platform/object.h"

namespace zl {

struct Game;
class HeadlessDialogs;

struct ScriptEvent {
  std::string verb;  // down, move, up, rdown, rup, key, keydown, keyup, wheel, text, cancel
  double x = 0, y = 0;
  std::string arg;
};

class InputScript {
 public:
  // Reads "F verb args" lines; '#' starts a comment. Returns an error or "".
  std::string parse(const std::string& text);
  // Applies frame f's events to the game's input (and answers dialogs).
  void apply(Game& g, long f, HeadlessDialogs* dialogs);
  bool empty() const { return events_.empty(); }

 private:
  std::map<long, std::vector<ScriptEvent>> events_;
  std::map<long, std::vector<std::string>> key_ups_;  // from "key": up one frame later
};

// One JSON object describing the frame just run.
Json dump_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                const std::vector<std::string>& opened);

}  // namespace zl
