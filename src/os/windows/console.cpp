#include "os/windows/console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/router.h"

namespace {

bool can_print = false;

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

// A descriptor of the C runtime that leads to a file, pipe or device.
bool given(int fd) {
  intptr_t h = _get_osfhandle(fd);
  if (h == -1 || h == -2) return false;  // -2: a GUI program started without it
  SetLastError(NO_ERROR);
  return GetFileType(reinterpret_cast<HANDLE>(h)) != FILE_TYPE_UNKNOWN ||
         GetLastError() == NO_ERROR;
}

// NUL is a character device that is no console.
bool is_nul(int fd) {
  HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  DWORD mode = 0;
  return GetFileType(h) == FILE_TYPE_CHAR && !GetConsoleMode(h, &mode);
}

// Puts descriptor fd (0, 1 or 2) and its stream on the file `name`. A GUI
// program started without one has a stream that freopen refuses (its
// descriptor is -2): the descriptor is made with _dup2 instead.
void reopen(int fd, const char* name) {
  int flags = fd == 0 ? _O_RDONLY : std::strcmp(name, "NUL") == 0 ? _O_WRONLY : _O_RDWR;
  int opened = _open(name, flags | _O_BINARY);
  if (opened < 0 && std::strcmp(name, "NUL") != 0) opened = _open("NUL", flags | _O_BINARY);
  if (opened < 0) return;
  if (opened != fd) {
    _dup2(opened, fd);
    _close(opened);
  }
#ifndef _UCRT
  // A stream that kept its descriptor of -2 (msvcrt's; the universal C
  // runtime's streams are opaque) is given the new one.
  FILE* stream = fd == 0 ? stdin : fd == 1 ? stdout : stderr;
  if (_fileno(stream) != fd) {
    stream->_file = fd;
    stream->_flag = fd == 0 ? _IOREAD : _IOWRT;
  }
#endif
  DWORD which = fd == 0 ? STD_INPUT_HANDLE : fd == 1 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

}  // namespace

void win_prepare_standard_files() {
  bool error_given = given(2) && !is_nul(2);
  bool missing = !given(0) || !given(1) || !given(2);
  // A console program's console; a GUI program started from Explorer has none.
  bool console = missing && AttachConsole(ATTACH_PARENT_PROCESS) != 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (!given(fd)) reopen(fd, !console ? "NUL" : fd == 0 ? "CONIN$" : "CONOUT$");
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  can_print = error_given || (console && given(2));
}

bool win_can_print() { return can_print; }

void win_watch_console() { SetConsoleCtrlHandler(on_console_event, TRUE); }
