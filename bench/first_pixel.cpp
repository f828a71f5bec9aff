// Starts a program on the X display and measures, as a person in front of
// the screen would see it, how long until its window is mapped and until
// that window shows its first pixel that is not black. Also counts the
// top-level windows mapped meanwhile: a program that makes its window twice
// is seen mapping twice.
//
// first_pixel [--timeout MS] [--idle SETTLE_MS WINDOW_MS [--with PID]] PROGRAM ARGS...
// Prints one line: "mapped_ms=... lit_ms=... maps=N", then ends the program
// (SIGTERM). Exit status 1 when no lit pixel came within the timeout.
// --idle: after the lit pixel, SETTLE_MS later, the program's share of a
// core over WINDOW_MS (its utime + stime in /proc, every thread), added to
// the line as "cpu_pct=..."; --with PID also takes another process's share
// over the same window ("with_pct=...", e.g. a server the program keeps busy).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

using clk = std::chrono::steady_clock;

bool x_failed = false;
int on_x_error(Display*, XErrorEvent*) {
  x_failed = true;  // the window went away or is not viewable yet
  return 0;
}

double ms_since(clk::time_point t0) {
  return std::chrono::duration<double, std::milli>(clk::now() - t0).count();
}

// A shared-memory image as large as the screen, read back from a window.
struct shm_reader {
  Display* dpy;
  XImage* img = nullptr;
  XShmSegmentInfo info{};

  explicit shm_reader(Display* d) : dpy(d) {
    int scr = DefaultScreen(dpy);
    img =
        XShmCreateImage(dpy, DefaultVisual(dpy, scr), static_cast<unsigned>(DefaultDepth(dpy, scr)),
                        ZPixmap, nullptr, &info, static_cast<unsigned>(DisplayWidth(dpy, scr)),
                        static_cast<unsigned>(DisplayHeight(dpy, scr)));
    if (img == nullptr) return;
    info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * img->height,
                        IPC_CREAT | 0600);
    info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(dpy, &info);
    XSync(dpy, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
  }
  ~shm_reader() {
    if (img == nullptr) return;
    XShmDetach(dpy, &info);
    shmdt(info.shmaddr);
    img->data = nullptr;
    XDestroyImage(img);
  }

  // True when the window (w x h) has a pixel other than black.
  bool lit(Window win, int w, int h) {
    w = std::min(w, img->width);
    h = std::min(h, img->height);
    // XShmGetImage reads the image's whole size: use a sub-image of the window's.
    int full_w = img->width, full_h = img->height;
    img->width = w;
    img->height = h;
    x_failed = false;
    Status ok = XShmGetImage(dpy, win, img, 0, 0, AllPlanes);
    XSync(dpy, False);
    img->width = full_w;
    img->height = full_h;
    if (!ok || x_failed) return false;
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(img->data + y * img->bytes_per_line);
      for (int x = 0; x < w; ++x)
        if ((row[x] & 0xffffffu) != 0) return true;
    }
    return false;
  }
};

// The CPU time a process has used so far, in clock ticks (utime + stime of
// /proc/PID/stat); -1 when it cannot be read.
long long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command's name, in parentheses, may hold spaces: count from its end.
  auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  const char* p = text.c_str() + close + 1;
  long long utime = 0, stime = 0;
  // After the name: state, then fields 4 to 13, then utime (14) and stime (15).
  if (std::sscanf(p, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime, &stime) != 2)
    return -1;
  return utime + stime;
}

// Shares of a core of the processes over a window of time.
struct cpu_window {
  pid_t pid;
  long long start = -1;
  explicit cpu_window(pid_t p) : pid(p), start(cpu_ticks(p)) {}
  double pct(double seconds) const {
    long long now = cpu_ticks(pid);
    if (start < 0 || now < 0 || seconds <= 0) return -1;
    return 100.0 * static_cast<double>(now - start) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
           seconds;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 10000;
  int settle_ms = -1, window_ms = 0;
  pid_t with = 0;
  int first = 1;
  for (;;) {
    if (argc > first + 1 && std::strcmp(argv[first], "--timeout") == 0) {
      timeout_ms = std::atoi(argv[first + 1]);
      first += 2;
    } else if (argc > first + 2 && std::strcmp(argv[first], "--idle") == 0) {
      settle_ms = std::atoi(argv[first + 1]);
      window_ms = std::atoi(argv[first + 2]);
      first += 3;
    } else if (argc > first + 1 && std::strcmp(argv[first], "--with") == 0) {
      with = static_cast<pid_t>(std::atoi(argv[first + 1]));
      first += 2;
    } else {
      break;
    }
  }
  if (first >= argc || (settle_ms >= 0 && window_ms <= 0)) {
    std::fprintf(stderr,
                 "usage: first_pixel [--timeout MS] [--idle SETTLE_MS WINDOW_MS [--with PID]] "
                 "PROGRAM ARGS...\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "first_pixel: cannot open the display\n");
    return 2;
  }
  if (!XShmQueryExtension(dpy)) {
    std::fprintf(stderr, "first_pixel: the X server has no MIT-SHM\n");
    return 2;
  }
  XSetErrorHandler(on_x_error);
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  shm_reader reader(dpy);
  if (reader.img == nullptr) {
    std::fprintf(stderr, "first_pixel: no shared-memory image\n");
    return 2;
  }

  clk::time_point t0 = clk::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::perror("first_pixel: exec");
    _exit(127);
  }

  Window win = 0;
  int maps = 0;
  double mapped_ms = -1, lit_ms = -1;
  while (ms_since(t0) < timeout_ms) {
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect) {
        ++maps;
        if (mapped_ms < 0) mapped_ms = ms_since(t0);
        win = e.xmap.window;
      }
    }
    if (lit_ms < 0 && win != 0) {
      XWindowAttributes a;
      x_failed = false;
      if (XGetWindowAttributes(dpy, win, &a) && !x_failed && a.map_state == IsViewable &&
          reader.lit(win, a.width, a.height))
        lit_ms = ms_since(t0);
    }
    if (lit_ms >= 0 && ms_since(t0) > lit_ms + 300) break;  // late second maps are counted too
    int status;
    if (waitpid(child, &status, WNOHANG) == child) {
      child = 0;
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::string idle;
  if (settle_ms >= 0 && lit_ms >= 0 && child > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    cpu_window own(child), other(with);
    clk::time_point from = clk::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(window_ms));
    double seconds = std::chrono::duration<double>(clk::now() - from).count();
    char text[64];
    std::snprintf(text, sizeof text, " cpu_pct=%.2f", own.pct(seconds));
    idle = text;
    if (with > 0) {
      std::snprintf(text, sizeof text, " with_pct=%.2f", other.pct(seconds));
      idle += text;
    }
  }
  if (child > 0) {
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
  }
  std::printf("mapped_ms=%.1f lit_ms=%.1f maps=%d%s\n", mapped_ms, lit_ms, maps, idle.c_str());
  return lit_ms >= 0 ? 0 : 1;
}
