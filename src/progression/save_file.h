#pragma once
// The save file: one INI file, section "Save", 76 numeric keys, rewritten in
// full at fixed moments and read whole at start-up.
//
// Nothing a player earned is lost to a file that misbehaves. A save that is
// there but cannot be read is never written over: the game plays on, keeps
// this run's progress in SAVE.apart, tries the save again at every write and
// merges the two once it reads. A file that reads but holds no key is moved
// aside (SAVE.unreadable-TIME) and looked at again at every start, as is
// SAVE.apart; what they hold is merged into the save. Only one running game
// writes a save; the player is told, once, when progress is not being saved.
#include <string>

#include "platform/services.h"

namespace zl {

struct Game;

// Names the save file, claims it, reads it (merging what was kept apart), and
// writes it when it is new or changed by the merge.
void init_save(Game& g);
// Queues a write of all 76 keys, taken from the state now.
void save_update(Game& g);
// Reads all 76 keys, each with its default when missing.
void save_read(Game& g);
// Where the save file lives.
std::string save_path(const Game& g);
// Where progress goes while the save cannot be read.
std::string apart_path(const Game& g);

// `extra` is play that started from the factory values, `old` a save it did
// not see: the result holds both. Counters and the balance add what extra
// added; items, best scores and the challenge reached keep the larger; a
// setting extra changed from its factory value wins.
SaveValues merge_saves(const SaveValues& old, const SaveValues& extra);

}  // namespace zl
