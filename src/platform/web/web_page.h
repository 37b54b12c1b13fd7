#pragma once
// The page around the game in a browser: its storage, the harness's hooks and
// what it measures. Only the web build has it.
#include <functional>
#include <string>

namespace zl::web {

// Copies the save folder to the browser's storage (IndexedDB); files written
// there are lost on a reload until this has run.
void persist_files();

// What the page's zindalooDumpState() returns: the dump of the last frame.
void publish_state(std::function<std::string()> dump);
// Writes text into the page's element with id zindaloo-dump.
void show_dump(const std::string& text);

// The frame the page's harness holds the game before (-1: none): while held no
// steps run, so that events sent meanwhile land in exactly that frame.
long hold_frame();
// Counts a step run (the page's zindalooFrame() reads it).
void count_step();
// The first frame has been shown (the page records when, and takes its
// loading bar away).
void first_frame_shown();
// The game cannot start (the reason went to the console): the page says so.
void cannot_start();
// The page went out of sight or is held sideways since last asked: a running
// round pauses.
bool take_suspend();
// Whether the player has pressed anything yet (a pointer or a key): the
// browser plays no sound before, so the game opens its sound only then.
bool heard_press();
// Whether a round is under way (the page holds a screen wake lock meanwhile).
void round_running(bool running);

}  // namespace zl::web
