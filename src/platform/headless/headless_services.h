#pragma once
// Headless stand-ins that record what the game asked of the platform.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/services.h"

namespace zl {

// Cues played this frame; a cue counts as playing for its length in frames.
class HeadlessAudio : public Audio {
 public:
  // lengths[i]: frames that cue i lasts (0 when unknown: it ends at once).
  explicit HeadlessAudio(std::array<long, idx(Sound::Count)> lengths = {}) : lengths_(lengths) {}
  void play(Sound s) override;
  void loop(Sound s, int priority) override;
  bool is_playing(Sound s) override;
  void stop_all() override;
  void tick() override;

  const std::vector<Sound>& played_this_frame() const { return frame_; }

 private:
  std::array<long, idx(Sound::Count)> lengths_;
  std::array<long, idx(Sound::Count)> until_{};  // frame at which the cue ends; -1 loops
  std::vector<Sound> frame_;
  long now_ = 0;
};

class HeadlessBrowser : public Browser {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// Text-input dialogs stay open until the script answers them.
class HeadlessDialogs : public Dialogs {
 public:
  int text_input(const std::string& prompt, const std::string& def) override;
  void message(const std::string& text) override { messages.push_back(text); }
  void rating(const std::string& text, const std::string&, const std::string&,
              const std::string&) override {
    ratings.push_back(text);
  }
  // The oldest open dialog, or -1.
  int take_open();

  std::vector<std::string> messages, ratings, prompts;

 private:
  std::deque<int> open_;
  int next_ = 1;
};

class HeadlessScreenshots : public Screenshots {
 public:
  explicit HeadlessScreenshots(std::function<bool(const std::string&)> save)
      : save_(std::move(save)) {}
  bool save_png(const std::string& path) override { return save_ && save_(path); }

 private:
  std::function<bool(const std::string&)> save_;
};

}  // namespace zl
