/*
 * Looks for signs of a GPU without starting OpenGL: device nodes under /dev and, under X11, the
 * server's extension list. look_for_gpu gathers them, and why_no_gpu puts what is lacking into
 * words, or returns an empty string when nothing speaks against a GPU.
 */
#include "hosts/desktop/sdl_gpu.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool has_entry_starting(const char* folder, const char* prefix) {
  DIR* d = opendir(folder);
  if (d == nullptr) return false;
  bool found = false;
  size_t n = std::strlen(prefix);
  while (dirent* e = readdir(d)) {
    // A digit must follow the prefix: nvidia0 counts, nvidiactl does not. Once the prefix has
    // matched, d_name[n] is at worst the terminating zero.
    if (std::strncmp(e->d_name, prefix, n) == 0 && e->d_name[n] >= '0' && e->d_name[n] <= '9') {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

bool window_system_is_x11() {
  // A driver named by the hint decides alone; DISPLAY counts only without one.
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver != nullptr) return strcasecmp(driver, "x11") == 0;
  return std::getenv("DISPLAY") != nullptr;
}

// One round trip on a connection of its own, closed again before SDL opens
// its own.
bool x_server_renders_directly() {
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return true;  // not known: let OpenGL be asked
  int count = 0;
  char** names = XListExtensions(dpy, &count);
  bool direct = false;
  for (int i = 0; i < count && !direct; ++i)
    direct = std::strcmp(names[i], "DRI3") == 0 || std::strcmp(names[i], "DRI2") == 0 ||
             std::strcmp(names[i], "NV-GLX") == 0;
  if (names != nullptr) XFreeExtensionList(names);
  XCloseDisplay(dpy);
  return direct;
}

}  // namespace

gpu_signs look_for_gpu() {
  gpu_signs s;
  s.render_node = has_entry_starting("/dev/dri", "renderD");
  s.nvidia_node = has_entry_starting("/dev", "nvidia");
  s.x11 = window_system_is_x11();
  if (s.x11) s.x_direct = x_server_renders_directly();
  return s;
}

std::string why_no_gpu(const gpu_signs& s) {
  std::string why;
  if (!s.render_node && !s.nvidia_node) why = "no GPU device";
  // x_direct is filled in only under X11, so it is read only together with x11.
  if (s.x11 && !s.x_direct)
    why += std::string(why.empty() ? "" : ", ") + "an X server without direct rendering";
  return why;
}
