/*
 * Turns a text script into per-frame input for the game and describes the game after a frame as
 * JSON. InputScript::parse fills two maps keyed by frame number; next_event and apply only read
 * them, so parsing comes first. dump_frame gathers the screen, the state and the live objects,
 * then has dump_online add the dialogs, posts and requests. An OnlineMark kept by the caller
 * carries over from one dump to the next and decides which of those entries are new.
 */
#include "app/harness.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "platform/achievement_service.h"
#include "platform/gamejolt_client.h"
#include "platform/headless/headless_services.h"
#include "world/game.h"

namespace zl {

// Stops at the first bad line, and the events of the lines before it stay in the maps. Blank and
// comment-only lines are skipped but still counted, so the number in an error is the line's place
// in the text.
std::string InputScript::parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string raw = line;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    long frame = 0;
    ScriptEvent e;
    if (!(ls >> frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      // A number too large for a long fails to read but leaves the nearest limit in frame, while
      // text that is no number leaves 0. A nonzero value here therefore means out of range.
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
      // Upper case makes names match whatever the script's spelling. It comes before the wheel
      // check and before the key-up is queued, so "5 key space" presses SPACE on frame 5 and
      // releases that same name on frame 6.
      for (auto& ch : e.arg) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (e.verb == "wheel" && e.arg != "UP" && e.arg != "DOWN") return bad();
      if (e.verb == "key") key_ups_[frame + 1].push_back(e.arg);
    } else if (e.verb == "text") {
      // The rest of the line as it stands, '#' and all: tokens may hold one.
      // The comment cut above cannot reach the frame or the verb before it.
      std::size_t at = static_cast<std::size_t>(ls.tellg());
      // Drops just one separator, so further blanks belong to the text: "5 text #ab" gives "#ab".
      // If the verb ended the line, tellg returned -1, which as a size_t is past any length; both
      // bounds checks then fail and the text is empty.
      if (at < raw.size() && (raw[at] == ' ' || raw[at] == '\t')) ++at;
      e.arg = at < raw.size() ? raw.substr(at) : "";
    } else if (e.verb != "up" && e.verb != "rdown" && e.verb != "rup" && e.verb != "cancel" &&
               e.verb != "hide") {
      return "line " + std::to_string(n) + ": unknown event " + e.verb;
    }
    // Events of one frame keep their script order, even when lines for other frames stand between
    // them.
    events_[frame].push_back(e);
  }
  return "";
}

// Queued key-ups count as events too. With only "5 key A" in the script, -1 gives 5, 5 gives 6 and
// 6 gives -1. Frame 0 is found only by passing a negative number.
long InputScript::next_event(long after) const {
  long next = -1;
  if (auto it = events_.upper_bound(after); it != events_.end()) next = it->first;
  if (auto it = key_ups_.upper_bound(after); it != key_ups_.end())
    next = next < 0 ? it->first : std::min(next, it->first);
  return next;
}

void InputScript::apply(Game& g, long f, HeadlessDialogs* dialogs, DialogLog* log) {
  InputState& in = g.input;
  // Queued key-ups go before the frame's own events. With "5 key A" and "6 key A", frame 6 first
  // drops A and then holds it again; the other way round the new press would be lost from
  // keys_held.
  if (auto it = key_ups_.find(f); it != key_ups_.end())
    for (const auto& k : it->second) {
      in.keys_held.erase(k);
      in.keys_released.insert(k);
    }
  auto it = events_.find(f);
  if (it == events_.end()) return;
  for (const ScriptEvent& e : it->second) {
    if (e.verb == "down" || e.verb == "move") {
      // A "down" moves the pointer first, so that the press happens at its own coordinates.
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
    } else if (e.verb == "hide") {
      in.suspended = true;
    } else if ((e.verb == "text" || e.verb == "cancel") && dialogs) {
      // A negative handle means no dialog is waiting, and the answer is dropped. Otherwise the log
      // hears of it before the event is posted. "cancel" posts false with an empty text. Without a
      // dialogs object both verbs do nothing.
      const int handle = dialogs->take_open();
      if (handle < 0) continue;
      if (log) log->answered(handle);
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

Json dialog_json(const DialogRecord& d) {
  switch (d.kind) {
    case DialogRecord::Kind::Text:
      return {{"kind", "text"}, {"prompt", d.text}, {"open", d.open}};
    case DialogRecord::Kind::Rating:
      return {{"kind", "rating"}, {"text", d.text}};
    default:
      return {{"kind", "message"}, {"text", d.text}};
  }
}

// The status stays null until the reply is in, which keeps a pending request apart from an
// answered one.
Json request_json(const GamejoltClient::LoggedRequest& r) {
  Json params = Json::object();
  for (const auto& [k, v] : r.params) params[k] = v;
  Json j = {{"handle", r.handle}, {"resource", r.resource}, {"params", params}};
  j["status"] = r.answered ? Json(r.status) : Json(nullptr);
  return j;
}

// With no mark given, a local one starting at zero makes every entry count as new. The three keys
// are written even when a service is absent. The sign_ins and shown figures are running totals;
// only the posts are cut at the mark.
void dump_online(Json& j, const OnlineView& online, OnlineMark* since) {
  OnlineMark all;
  OnlineMark& m = since ? *since : all;
  Json dialogs = Json::array();
  if (online.dialogs) {
    const auto& entries = online.dialogs->entries();
    // A text input still open shows in every line until it is answered.
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (i >= m.dialogs || entries[i].open) dialogs.push_back(dialog_json(entries[i]));
    m.dialogs = entries.size();
  }
  j["dialogs"] = dialogs;
  Json ach = {{"sign_ins", 0}, {"shown", 0}, {"posts", Json::array()}};
  if (const RecordingAchievements* a = online.achievements) {
    ach["sign_ins"] = a->sign_ins;
    ach["shown"] = a->shown;
    for (std::size_t i = m.posts; i < a->posts.size(); ++i) {
      const auto& p = a->posts[i];
      if (p.kind == RecordingAchievements::Post::Kind::Score)
        ach["posts"].push_back({{"kind", "score"}, {"id", p.id}, {"score", p.value}});
      else
        ach["posts"].push_back({{"kind", "progress"}, {"id", p.id}, {"percent", p.value}});
    }
    m.posts = a->posts.size();
  }
  j["achievements"] = ach;
  Json requests = Json::array();
  if (const GamejoltClient* gj = online.gamejolt) {
    const auto& log = gj->request_log();
    const auto& answers = gj->answer_order();
    // Answered since the mark (replies come at the frame's start), then sent
    // since the mark; each once.
    std::vector<std::size_t> shown;
    // Requests sent since the mark are left to the next loop. With 3 requests and 1 answer marked,
    // 4 requests logged and answers in the order 0, 2, 3, this loop takes 2, the next takes 3, and
    // neither appears twice.
    for (std::size_t k = m.answers; k < answers.size(); ++k)
      if (answers[k] < m.requests) shown.push_back(answers[k]);
    for (std::size_t i = m.requests; i < log.size(); ++i) shown.push_back(i);
    for (std::size_t i : shown) requests.push_back(request_json(log[i]));
    // Moved only now, because both loops above need the old counts.
    m.requests = log.size();
    m.answers = answers.size();
  }
  j["requests"] = requests;
}

}  // namespace

Json dump_frame(Game& g, long frame, const std::vector<std::string>& sounds,
                const std::vector<std::string>& opened, const OnlineView& online,
                OnlineMark* since) {
  Json j;
  j["frame"] = frame;
  j["platform"] = platform_name(g.kind);
  j["view"] = rect(g.screen.view);
  j["port"] = rect(g.screen.port);
  // Android has no window of its own: nothing was set, so nothing is shown.
  j["window"] = g.screen.window_set ? rect(g.screen.window) : Json(nullptr);
  j["surface"] = rect(g.screen.surface);
  j["state"] = dump_state(g.s);
  // Indexed by the numeric value of save_mode, so the names must follow the order of its enum, and
  // a new mode needs a name here.
  static constexpr const char* kSaveModes[] = {"unclaimed", "saving", "apart", "off"};
  j["save"] = kSaveModes[static_cast<int>(g.save_mode)];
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
    // Runs after the shared fields, so a kind can add to them or replace them; "timers" is written
    // later and would overwrite a field of that name.
    o->dump(e);
    Json timers = Json::object();
    for (int i = 0; i < kMaxTimers; ++i)
      if (auto name = o->timer_name(i); !name.empty()) timers[std::string(name)] = o->timer_left(i);
    e["timers"] = timers;
    // Objects are grouped by kind in the order live() gives them. A kind with no live object has
    // no key at all.
    objects[std::string(o->kind())].push_back(e);
  }
  j["objects"] = objects;
  j["sounds"] = sounds;
  j["opened"] = opened;
  dump_online(j, online, since);
  return j;
}

}  // namespace zl
