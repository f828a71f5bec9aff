#include "os/signals.h"

#include <csignal>
#include <initializer_list>

#include "os/windows/console.h"
#include "platform/router.h"

static void on_signal(int) { plat_note_signal(); }

// The C runtime's SIGINT and SIGTERM, and the console's own events through
// its control handler; Windows has no SIGHUP, SIGPIPE or SIGXFSZ.
void plat_install_signal_handlers() {
  for (int sig : {SIGINT, SIGTERM}) std::signal(sig, on_signal);
  win_watch_console();
}
