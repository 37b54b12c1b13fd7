#pragma once
#include "platform/assets.h"

namespace zl {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(Sound s) = 0;
  virtual void loop(Sound s, int priority) = 0;
  virtual bool is_playing(Sound s) = 0;
  virtual void stop_all() = 0;
  // Called once per frame by the loop; backends that track time use it.
  virtual void tick() {}
};

}  // namespace zl
