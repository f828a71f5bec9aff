// Key press to changed pixels, as a person in front of the screen sees it:
// starts a program on the X display, waits for its window's first lit
// pixel, types the setup keys, then presses keys through XTEST one by one
// and polls the window's picture (shared memory, every 0.25 ms) until the
// watched part of it changes. Each press comes a random time after the last
// (by default 40 to 120 ms, longer than what a press sets going), so that it
// falls anywhere in the program's frame.
//
// key_latency [--rounds N] [--setup KEY,...] [--keys KEY,...] [--region X0,Y0,X1,Y1]
//             [--gap MIN_MS,MAX_MS] PROGRAM ARGS...
// Keys are X keysym names (Down, Right, Return); the setup keys are tapped
// 300 ms apart, followed by 1.5 s to settle. The region is in fractions of
// the window (default all of it). Prints each press's milliseconds on one
// line, then "p50_ms=... p95_ms=... missed=N"; ends the program (SIGTERM).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using clk = std::chrono::steady_clock;

bool x_failed = false;
int on_x_error(Display*, XErrorEvent*) {
  x_failed = true;
  return 0;
}

double ms_since(clk::time_point t0) {
  return std::chrono::duration<double, std::milli>(clk::now() - t0).count();
}

void sleep_ms(double ms) {
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

std::vector<std::string> split(const char* list) {
  std::vector<std::string> out;
  std::string s = list;
  for (size_t at = 0; at <= s.size();) {
    size_t end = s.find(',', at);
    if (end == std::string::npos) end = s.size();
    if (end > at) out.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// A part of a window read back through shared memory.
struct region_reader {
  Display* dpy;
  XImage* img = nullptr;
  XShmSegmentInfo info{};
  int x = 0, y = 0;

  region_reader(Display* d, int rx, int ry, int w, int h) : dpy(d), x(rx), y(ry) {
    int scr = DefaultScreen(dpy);
    img = XShmCreateImage(dpy, DefaultVisual(dpy, scr),
                          static_cast<unsigned>(DefaultDepth(dpy, scr)), ZPixmap, nullptr, &info,
                          static_cast<unsigned>(w), static_cast<unsigned>(h));
    if (img == nullptr) return;
    info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * img->height,
                        IPC_CREAT | 0600);
    info.shmaddr = img->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(dpy, &info);
    XSync(dpy, False);
    shmctl(info.shmid, IPC_RMID, nullptr);
  }
  region_reader(const region_reader&) = delete;
  region_reader& operator=(const region_reader&) = delete;
  ~region_reader() {
    if (img == nullptr) return;
    XShmDetach(dpy, &info);
    shmdt(info.shmaddr);
    img->data = nullptr;
    XDestroyImage(img);
  }

  // The region's pixels now; empty when the window could not be read.
  std::vector<uint32_t> read(Window win) {
    x_failed = false;
    Status ok = XShmGetImage(dpy, win, img, x, y, AllPlanes);
    XSync(dpy, False);
    if (!ok || x_failed) return {};
    std::vector<uint32_t> px(static_cast<size_t>(img->width) * img->height);
    for (int r = 0; r < img->height; ++r) {
      const auto* row = reinterpret_cast<const uint32_t*>(img->data + r * img->bytes_per_line);
      for (int c = 0; c < img->width; ++c)
        px[static_cast<size_t>(r) * img->width + c] = row[c] & 0xffffffu;
    }
    return px;
  }
};

bool lit(const std::vector<uint32_t>& px) {
  return std::any_of(px.begin(), px.end(), [](uint32_t p) { return p != 0; });
}

void tap(Display* dpy, KeyCode code, double hold_ms) {
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XFlush(dpy);
  sleep_ms(hold_ms);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  XFlush(dpy);
}

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 100;
  std::vector<std::string> setup, keys = {"Down"};
  double region[4] = {0, 0, 1, 1};
  double gap_ms[2] = {40, 120};
  int first = 1;
  for (; first + 1 < argc && std::strncmp(argv[first], "--", 2) == 0; first += 2) {
    const char* v = argv[first + 1];
    if (std::strcmp(argv[first], "--rounds") == 0)
      rounds = std::atoi(v);
    else if (std::strcmp(argv[first], "--setup") == 0)
      setup = split(v);
    else if (std::strcmp(argv[first], "--keys") == 0)
      keys = split(v);
    else if (std::strcmp(argv[first], "--gap") == 0)
      std::sscanf(v, "%lf,%lf", &gap_ms[0], &gap_ms[1]);
    else if (std::strcmp(argv[first], "--region") == 0)
      std::sscanf(v, "%lf,%lf,%lf,%lf", &region[0], &region[1], &region[2], &region[3]);
    else
      break;
  }
  if (first >= argc || keys.empty()) {
    std::fprintf(stderr,
                 "usage: key_latency [--rounds N] [--setup KEY,...] [--keys KEY,...] "
                 "[--region X0,Y0,X1,Y1] [--gap MIN_MS,MAX_MS] PROGRAM ARGS...\n");
    return 2;
  }
  Display* dpy = XOpenDisplay(nullptr);
  int ev = 0, er = 0, major = 0, minor = 0;
  if (dpy == nullptr || !XShmQueryExtension(dpy) ||
      !XTestQueryExtension(dpy, &ev, &er, &major, &minor)) {
    std::fprintf(stderr, "key_latency: no display with MIT-SHM and XTEST\n");
    return 2;
  }
  XSetErrorHandler(on_x_error);
  Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);

  pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    std::perror("key_latency: exec");
    _exit(127);
  }
  auto stop = [&](int status) {
    if (child > 0) {
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    return status;
  };

  // The window, once mapped and lit.
  Window win = 0;
  XWindowAttributes a{};
  clk::time_point t0 = clk::now();
  for (bool shown = false; !shown;) {
    if (ms_since(t0) > 10000) {
      std::fprintf(stderr, "key_latency: no lit window within 10 s\n");
      return stop(1);
    }
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect)
        win = e.xmap.window;
    }
    x_failed = false;
    if (win != 0 && XGetWindowAttributes(dpy, win, &a) && !x_failed && a.map_state == IsViewable) {
      region_reader whole(dpy, 0, 0, a.width, a.height);
      shown = lit(whole.read(win));
    }
    sleep_ms(1);
  }
  XSetInputFocus(dpy, win, RevertToPointerRoot, CurrentTime);
  XWarpPointer(dpy, None, win, 0, 0, 0, 0, a.width / 2, a.height / 2);
  XSync(dpy, False);
  sleep_ms(500);
  for (const std::string& k : setup) {
    tap(dpy, XKeysymToKeycode(dpy, XStringToKeysym(k.c_str())), 60);
    sleep_ms(300);
  }
  sleep_ms(1500);

  int rx = static_cast<int>(region[0] * a.width), ry = static_cast<int>(region[1] * a.height);
  int rw = std::max(1, static_cast<int>(region[2] * a.width) - rx);
  int rh = std::max(1, static_cast<int>(region[3] * a.height) - ry);
  region_reader part(dpy, rx, ry, rw, rh);
  if (part.img == nullptr) {
    std::fprintf(stderr, "key_latency: no shared-memory image\n");
    return stop(2);
  }
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> gap(gap_ms[0], gap_ms[1]);
  std::vector<double> got;
  int missed = 0;
  for (int r = 0; r < rounds; ++r) {
    KeyCode code = XKeysymToKeycode(dpy, XStringToKeysym(keys[r % keys.size()].c_str()));
    std::vector<uint32_t> before = part.read(win);
    clk::time_point pressed = clk::now();
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XFlush(dpy);
    double ms = -1;
    while (ms_since(pressed) < 500) {
      std::vector<uint32_t> now = part.read(win);
      if (!now.empty() && now != before) {
        ms = ms_since(pressed);
        break;
      }
      sleep_ms(0.25);
    }
    // Held for a person's short press (a frame or two) at least.
    sleep_ms(std::max(0.0, 30 - ms_since(pressed)));
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
    if (ms < 0)
      ++missed;
    else
      got.push_back(ms);
    std::printf("%.2f\n", ms);
    sleep_ms(gap(rng));
  }
  std::printf("p50_ms=%.1f p95_ms=%.1f missed=%d\n", quantile(got, 0.5), quantile(got, 0.95),
              missed);
  return stop(missed * 10 > rounds ? 1 : 0);
}
