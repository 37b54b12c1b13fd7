#include "app/harness.h"

#include <limits>
#include <sstream>

#include "platform/headless/headless_services.h"
#include "round/game.h"

namespace zl {

std::string InputScript::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    long frame = 0;
    ScriptEvent e;
    if (!(ls >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      if (frame != 0) return "line " + std::to_string(n) + ": frame number out of range";
      return "line " + std::to_string(n) + ": no frame number";
    }
    // A key's release lands one frame later, so the last frame is never taken.
    if (frame < 0 || frame == std::numeric_limits<long>::max())
      return "line " + std::to_string(n) + ": frame number out of range";
    if (!(ls >> e.verb)) return "line " + std::to_string(n) + ": no event";
    const auto bad = [&] { return "line " + std::to_string(n) + ": bad " + e.verb + " event"; };
    if (e.verb == "down" || e.verb == "move") {
      if (!(ls >> e.x >> e.y)) return bad();
    } else if (e.verb == "key" || e.verb == "keydown" || e.verb == "keyup" || e.verb == "wheel") {
      if (!(ls >> e.arg)) return bad();
      for (auto& ch : e.arg) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (e.verb == "wheel" && e.arg != "UP" && e.arg != "DOWN") return bad();
      if (e.verb == "key") key_ups_[frame + 1].push_back(e.arg);
    } else if (e.verb == "text") {
      std::getline(ls >> std::ws, e.arg);
      while (!e.arg.empty() && (e.arg.back() == '\r' || e.arg.back() == ' ')) e.arg.pop_back();
    } else if (e.verb != "up" && e.verb != "rdown" && e.verb != "rup" && e.verb != "cancel") {
      return "line " + std::to_string(n) + ": unknown event " + e.verb;
    }
    events_[frame].push_back(e);
  }
  return "";
}

void InputScript::apply(Game& g, long f, HeadlessDialogs* dialogs) {
  InputState& in = g.input;
  if (auto it = key_ups_.find(f); it != key_ups_.end())
    for (const auto& k : it->second) {
      in.keys_held.erase(k);
      in.keys_released.insert(k);
    }
  auto it = events_.find(f);
  if (it == events_.end()) return;
  for (const ScriptEvent& e : it->second) {
    if (e.verb == "down" || e.verb == "move") {
      in.device_move(e.x, e.y, e.x, e.y);
      if (e.verb == "down") in.device_press();
    } else if (e.verb == "up") {
      in.device_release();
    } else if (e.verb == "rdown") {
      in.rpressed = in.rheld = true;
    } else if (e.verb == "rup") {
      in.rreleased = true;
      in.rheld = false;
    } else if (e.verb == "key" || e.verb == "keydown") {
      in.keys_pressed.insert(e.arg);
      in.keys_held.insert(e.arg);
    } else if (e.verb == "keyup") {
      in.keys_held.erase(e.arg);
      in.keys_released.insert(e.arg);
    } else if (e.verb == "wheel") {
      (e.arg == "UP" ? in.wheel_up : in.wheel_down) = true;
    } else if ((e.verb == "text" || e.verb == "cancel") && dialogs) {
      const int handle = dialogs->take_open();
      if (handle >= 0)
        g.engine.post({AsyncEvent::Kind::Dialog, handle, e.verb == "text", e.arg, 0});
    }
  }
}

namespace {

Json rect(const Rect& r) {
  return {{"left", r.x}, {"top", r.y}, {"w", r.w}, {"h", r.h}};
}

const char* platform_name(PlatformKind k) {
  switch (k) {
    case PlatformKind::IOS:
      return "IOS";
    case PlatformKind::Android:
      return "Android";
    default:
      return "Desktop";
  }
}

}  // namespace

Json dump_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                const std::vector<std::string>& opened) {
  Json j;
  j["frame"] = frame;
  j["platform"] = platform_name(g.kind);
  j["view"] = rect(g.screen.view);
  j["port"] = rect(g.screen.port);
  // Android has no window of its own: nothing was set, so nothing is shown.
  j["window"] = g.screen.window_set ? rect(g.screen.window) : Json(nullptr);
  j["surface"] = rect(g.screen.surface);
  j["state"] = dump_state(g.s);
  Json objects = Json::object();
  for (Object* o : g.engine.live()) {
    Json e;
    e["x"] = o->x;
    e["y"] = o->y;
    e["vspeed"] = o->vspeed;
    e["gravity"] = o->gravity;
    e["speed"] = o->speed();
    e["direction"] = o->direction();
    e["depth"] = o->depth;
    e["frame"] = o->frame;
    e["xscale"] = o->xscale;
    e["yscale"] = o->yscale;
    o->dump(e);
    Json timers = Json::object();
    for (int i = 0; i < kMaxTimers; ++i)
      if (auto name = o->timer_name(i); !name.empty()) timers[std::string(name)] = o->timer_left(i);
    e["timers"] = timers;
    objects[std::string(o->kind())].push_back(e);
  }
  j["objects"] = objects;
  j["sounds"] = sounds;
  j["opened"] = opened;
  return j;
}

}  // namespace zl
