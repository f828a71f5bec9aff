#include "os/signals.h"

#include <signal.h>

#include <initializer_list>

#include "platform/router.h"

static void on_signal(int) { plat_note_signal(); }

void plat_install_signal_handlers() {
  // Without SA_RESTART, so that a blocking call returns (EINTR) and the
  // request to close is seen.
  struct sigaction quit_action = {};
  quit_action.sa_handler = on_signal;
  sigemptyset(&quit_action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &quit_action, nullptr);
  // A closed output pipe and a file size limit become failed writes that
  // the caller handles, instead of ending the program unsaved.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : {SIGPIPE, SIGXFSZ}) sigaction(sig, &ignore, nullptr);
}
