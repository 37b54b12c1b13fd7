#pragma once
// The save file: one INI file, section "Save", 76 numeric keys, rewritten in
// full at fixed moments and read whole at start-up.
#include <string>

namespace zl {

struct Game;

// Names the save file, writes a default one when it is missing, then reads it.
void init_save(Game& g);
// Writes all 76 keys.
void save_update(Game& g);
// Reads all 76 keys, each with its default when missing.
void save_read(Game& g);
// Where the save file lives.
std::string save_path(const Game& g);

}  // namespace zl
