#include "os/windows/messages.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "os/windows/console.h"
#include "os/windows/handle.h"
#include "os/windows/wide.h"

namespace {

constexpr char error_title[] = "Gulpniks Tribute stopped";
constexpr char unpack_title[] = "Gulpniks Tribute: unpack the zip first";
// The box shows the last lines written (the error is the last); earlier
// ones, such as the names of many screenshots, would push it off the screen.
constexpr size_t lines_shown = 12;
constexpr size_t largest_kept = 64 * 1024;

// The reading end of a pipe that standard error writes into, read by a
// thread of its own until the pipe's last writer is closed.
struct kept_messages {
  win_handle from;
  std::thread reader;
  std::string text;
  // A program that ends without win_tell_messages leaves the reader to
  // the end of the process.
  ~kept_messages() {
    if (reader.joinable()) reader.detach();
  }
};
std::unique_ptr<kept_messages> kept;
bool box_wanted = true;

void read_all(kept_messages* k) {
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(k->from.get(), buffer, sizeof buffer, &n, nullptr) && n > 0) {
    k->text.append(buffer, n);
    // The last lines are what the box shows: the first go first.
    if (k->text.size() > largest_kept) k->text.erase(0, k->text.size() - largest_kept / 2);
  }
}

}  // namespace

std::string win_box_text(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type at = 0;
  while (at < text.size()) {
    std::string::size_type end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    at = end + 1;
  }
  std::string shown = lines.size() > lines_shown ? "...\n" : "";
  size_t first = lines.size() > lines_shown ? lines.size() - lines_shown : 0;
  for (size_t i = first; i < lines.size(); ++i) shown += (i > first ? "\n" : "") + lines[i];
  return shown;
}

namespace {

// Text that is no valid UTF-8 (a file name in another code page) is shown
// as the system's code page reads it rather than not at all.
std::wstring shown_text(const std::string& text) {
  std::wstring w = to_wide(text);
  if (!w.empty() || text.empty()) return w;
  int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return L"?";
  w.assign(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), w.data(), n);
  return w;
}

}  // namespace

void win_keep_messages() {
  if (win_can_print() || kept != nullptr) return;
  HANDLE from = nullptr, to = nullptr;
  if (!CreatePipe(&from, &to, nullptr, 0)) return;
  auto k = std::make_unique<kept_messages>();
  k->from = win_handle(from);
  // The C runtime's descriptor owns the writer from here on.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(to), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(to);
    return;
  }
  std::fflush(stderr);
  bool moved = _dup2(fd, _fileno(stderr)) == 0;
  _close(fd);  // standard error holds the pipe's only writer now
  if (!moved) return;
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
  k->reader = std::thread(read_all, k.get());
  kept = std::move(k);
}

void win_no_message_box() { box_wanted = false; }

int win_tell_messages(int status) {
  if (kept == nullptr) return status;
  // Standard error onto NUL closes the pipe's writer: the reader has it all.
  std::fflush(stderr);
  int nul = _open("NUL", _O_WRONLY | _O_BINARY);
  if (nul >= 0) {
    _dup2(nul, _fileno(stderr));
    _close(nul);
  }
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
  if (nul < 0) return status;  // the reader may never end: it is left to the exit
  kept->reader.join();
  std::string text = win_box_text(kept->text);
  kept.reset();
  if (status != 0 && box_wanted) {
    if (text.empty()) text = "The program ended with status " + std::to_string(status) + ".";
    win_message_box(error_title, text, true);
  }
  return status;
}

void win_message_box(const std::string& title, const std::string& text, bool error) {
  std::wstring t = shown_text(title), m = shown_text(text);
  MessageBoxW(nullptr, m.c_str(), t.c_str(),
              MB_OK | MB_SETFOREGROUND | (error ? MB_ICONERROR : MB_ICONINFORMATION));
}

void win_say_unpack_first(const std::string& folder) {
  if (win_can_print()) {
    std::fprintf(stderr,
                 "gulpniks: started from a temporary folder (inside a zip?): the Hall of Fame is "
                 "kept in %s; unpack the zip first to keep it beside the program\n",
                 folder.c_str());
    return;
  }
  win_message_box(unpack_title,
                  "Gulpniks Tribute is running from inside its zip file, so its Hall of Fame "
                  "cannot be kept beside it. For now it is kept in\n\n" +
                      folder +
                      "\n\nTo keep it beside the game, unpack the zip first (right-click it, "
                      "choose \"Extract All...\") and start gulpniks.exe from the folder that "
                      "this makes.",
                  false);
}
