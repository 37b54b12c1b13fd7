/*
 * Keeps sound cues on a frame counter instead of playing them, and queues text prompts under
 * rising handles until they are taken, oldest first.
 */
#include "platform/headless/headless_services.h"

namespace zl {

void HeadlessAudio::play(Sound s) {
  frame_.push_back(s);
  // A looping cue stays looping; otherwise, length 3 at frame 10 plays through frame 12.
  if (until_[idx(s)] != -1) until_[idx(s)] = now_ + lengths_[idx(s)];
}

void HeadlessAudio::loop(Sound s, int) {
  frame_.push_back(s);
  until_[idx(s)] = -1;
}

bool HeadlessAudio::is_playing(Sound s) {
  const long u = until_[idx(s)];
  return u == -1 || u > now_;
}

void HeadlessAudio::stop_all() {
  until_.fill(0);
}

void HeadlessAudio::tick() {
  frame_.clear();
  ++now_;
}

int HeadlessDialogs::text_input(const std::string& prompt, const std::string&) {
  prompts.push_back(prompt);
  open_.push_back(next_);
  return next_++;
}

int HeadlessDialogs::take_open() {
  if (open_.empty()) return -1;
  int h = open_.front();
  open_.pop_front();
  return h;
}

}  // namespace zl
