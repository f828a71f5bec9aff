#include "hosts/desktop/x11_lost.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/host.h"

namespace {

// Xlib calls this once it can no longer talk to the server; it must not
// return (Xlib would exit), nor touch the display again.
int on_lost_connection(Display*) {
  plat_emergency_save();
  std::fputs("gulpniks: the connection to the display was lost\n", stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

void watch_x_connection() { XSetIOErrorHandler(on_lost_connection); }
