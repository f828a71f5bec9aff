#include "os/windows/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "platform/router.h"

namespace {

// Closing the console, logging off or shutting down ends the process once
// this handler returns: it asks the game to close, then waits, and the
// process ends when the game has saved and returned from main. Windows
// allows a few seconds; a save takes milliseconds.
BOOL WINAPI on_console_event(DWORD event) {
  // This runs on a thread of its own: the router's flag is a lock-free
  // atomic, safe to set from here.
  plat_note_signal();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void win_prepare_standard_files() {
  // A program started without one of them (from a shortcut, a service) has
  // no valid descriptor there: it goes to NUL.
  for (int fd = 0; fd <= 2; ++fd) {
    if (_get_osfhandle(fd) != -1) continue;
    FILE* stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
    std::freopen("NUL", fd == 0 ? "rb" : "wb", stream);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

void win_watch_console() { SetConsoleCtrlHandler(on_console_event, TRUE); }

void win_hide_own_console() {
  DWORD processes[2];
  HWND console = GetConsoleWindow();
  if (console != nullptr && GetConsoleProcessList(processes, 2) == 1) ShowWindow(console, SW_HIDE);
}
