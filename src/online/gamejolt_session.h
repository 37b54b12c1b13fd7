#pragma once
// What the controller keeps of the Game Jolt link between frames: the open
// dialogs, what was typed and the handles of the requests it waits for.
#include <array>
#include <string>

#include "platform/object.h"

namespace zl {

struct GamejoltSession {
  int rel = 0;  // 1 once the welcome has been shown for the account now linked
  std::array<int, 2> asyncdialog{-1, -1};      // user-name dialog while open; last token dialog
  std::string uname, utoken;                   // what was typed in them
  int loginrequest = -1;                       // the last login request
  std::array<int, 3> httprequest{-1, -1, -1};  // entry 2: the last read of the login counter

  // Under the controller's own keys; the token never shows.
  void dump(Json& j) const {
    j["rel"] = rel;
    j["asyncdialog"] = asyncdialog;
    j["uname"] = uname;
    j["utoken"] = utoken.empty() ? "" : "(hidden)";
    j["loginrequest"] = loginrequest;
    j["httprequest"] = httprequest;
  }
};

}  // namespace zl
