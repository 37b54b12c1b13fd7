#include "online/gamejolt_link.h"

#include "round/controller.h"
#include "round/game.h"

namespace zl {

// Request bookkeeping starts empty; the client and its auto-login plug in here.
void gamejolt_setup(Game&, oControl& c) {
  c.asyncdialog = {-1, -1};
  c.uname.clear();
  c.utoken.clear();
  c.loginrequest = -1;
  c.httprequest = {-1, -1, -1};
}

void gamejolt_ping(Game&, oControl&) {}

void gamejolt_update(Game&, oControl&) {}

void gamejolt_reply(Game&, oControl&, const AsyncEvent&) {}

void gamejolt_submit_score(Game&) {}

}  // namespace zl
