#pragma once
#include <string>

namespace zl {

// A reply that arrives between frames: a dialog answer or an HTTP reply.
struct AsyncEvent {
  enum class Kind { Dialog, Http } kind = Kind::Dialog;
  int handle = -1;
  bool confirmed = false;  // dialogs
  std::string text;        // dialog text, or HTTP body
  int status = 0;          // HTTP: 1 success, 0 failure, negative no reply
};

}  // namespace zl
