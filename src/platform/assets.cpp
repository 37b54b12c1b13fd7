/*
 * Loads the sprite, font and sound tables from three JSON files into arrays indexed by enum.
 * AssetTable::load parses all three before read_tables checks and copies the entries, in enum
 * order, up to the first error. Failures come back as text, and an empty string means success. A
 * load that fails in read_tables can leave the tables partly filled.
 */
#include "platform/assets.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace zl {

namespace {

bool read_json(const std::string& path, nlohmann::json& out, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot read " + path;
    return false;
  }
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  out = nlohmann::json::parse(in, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    err = path + " is not a JSON object";
    return false;
  }
  return true;
}

// A copy installed with the game (assets/fonts/) wins over the system's font
// package, which is where fonts.json points.
std::string font_path(const std::string& dir, const std::string& file) {
  namespace fs = std::filesystem;
  // Only the file name is kept: /x/y/a.ttf is looked for as fonts/a.ttf under dir.
  const fs::path copy = fs::path(dir) / "fonts" / fs::path(file).filename();
  std::error_code ec;
  return !file.empty() && fs::is_regular_file(copy, ec) ? copy.string() : file;
}

}  // namespace

std::string AssetTable::load(const std::string& dir) {
  dir_ = dir;
  std::string err;
  nlohmann::json sprites, fonts, sounds;
  if (!read_json(dir + "/sprites.json", sprites, err) ||
      !read_json(dir + "/fonts.json", fonts, err) || !read_json(dir + "/sounds.json", sounds, err))
    return err;
  // A value of the wrong JSON type (a string for a size, a list for an
  // entry) is an error in the file that holds it, not a crash.
  const char* file = "sprites.json";
  try {
    // file is passed by reference and moves on with the reading, so the handler below names the
    // right table.
    err = read_tables(dir, sprites, fonts, sounds, file);
  } catch (const nlohmann::json::exception& e) {
    err = dir + "/" + file + ": a value of the wrong type (" + e.what() + ")";
  }
  return err;
}

std::string AssetTable::read_tables(const std::string& dir, const nlohmann::json& sprites,
                                    const nlohmann::json& fonts, const nlohmann::json& sounds,
                                    const char*& file) {
  for (int i = 0; i < idx(Spr::Count); ++i) {
    const std::string name(kSpriteNames[i]);
    if (!sprites.contains(name)) return "sprites.json has no " + name;
    const auto& j = sprites.at(name);
    SpriteInfo& s = sprites_[i];
    s.file = j.value("file", "");
    s.w = j.value("w", 0);
    s.h = j.value("h", 0);
    s.frames = j.value("frames", 1);
    // Without "cols" the sheet is one row: 8 frames give 8 columns.
    s.cols = j.value("cols", s.frames);
    s.xorig = j.value("xorig", 0.0);
    s.yorig = j.value("yorig", 0.0);
    s.parts = j.value("parts", std::vector<std::string>{});
    s.part_frames = j.value("part_frames", 0);
    if (s.w <= 0 || s.h <= 0 || s.frames <= 0 || s.cols <= 0) return "bad sprite entry " + name;
    // The parts must have room for every frame: 3 parts of 4 hold 12, so 13 frames are refused.
    // part_frames is tested first, since a negative one would become huge in the cast.
    if (!s.parts.empty() &&
        (s.part_frames <= 0 || s.parts.size() * static_cast<std::size_t>(s.part_frames) <
                                   static_cast<std::size_t>(s.frames)))
      return "bad sprite parts " + name;
  }
  file = "fonts.json";
  for (int i = 0; i < idx(Font::Count); ++i) {
    const std::string name(kFontNames[i]);
    if (!fonts.contains(name)) return "fonts.json has no " + name;
    fonts_[i].file = font_path(dir, fonts.at(name).value("file", ""));
    fonts_[i].size = fonts.at(name).value("size", 16);
  }
  file = "sounds.json";
  for (int i = 0; i < idx(Sound::Count); ++i) {
    const std::string name(kSoundNames[i]);
    if (!sounds.contains(name)) return "sounds.json has no " + name;
    // Throws on anything but a string, which load turns into an error text.
    sounds_[i] = sounds.at(name).get<std::string>();
  }
  return "";
}

}  // namespace zl
