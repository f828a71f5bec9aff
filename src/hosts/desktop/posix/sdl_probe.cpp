/*
 * Asks which renderer OpenGL would use, in a forked child, so that a driver that crashes or hangs
 * there does not take the program with it. The child writes the name into a pipe and exits; the
 * parent meanwhile goes on with the child's pid and the pipe's read end in an opengl_probe.
 * finish_opengl_probe must follow to collect the answer, close the pipe and reap the child. Each
 * failure along the way comes out as an empty name.
 */
#include "hosts/desktop/sdl_probe.h"

#include <GL/glx.h>
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

constexpr unsigned int gl_renderer = 0x1F01;
using get_string_fn = const unsigned char* (*)(unsigned int);

// glGetString may return null, from which a std::string must not be built.
std::string to_name(const unsigned char* s) {
  return s != nullptr ? reinterpret_cast<const char*>(s) : "";
}

// In the child: SDL, a hidden OpenGL window and context, and the question.
std::string ask_through_sdl() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (w == nullptr || SDL_GL_CreateContext(w) == nullptr) return "";
  auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
  return get_string != nullptr ? to_name(get_string(gl_renderer)) : "";
}

// In the child: GLX from the system's libGL, a context on a 1 x 1 pbuffer
// (no window), and the question.
std::string ask_through_glx() {
  // Loaded at run time, so that a system without this library gives an empty answer here.
  void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
  if (gl == nullptr) return "";
  auto choose = reinterpret_cast<decltype(&glXChooseFBConfig)>(dlsym(gl, "glXChooseFBConfig"));
  auto create = reinterpret_cast<decltype(&glXCreateNewContext)>(dlsym(gl, "glXCreateNewContext"));
  auto pbuffer = reinterpret_cast<decltype(&glXCreatePbuffer)>(dlsym(gl, "glXCreatePbuffer"));
  auto make_current =
      reinterpret_cast<decltype(&glXMakeContextCurrent)>(dlsym(gl, "glXMakeContextCurrent"));
  auto proc = reinterpret_cast<decltype(&glXGetProcAddressARB)>(dlsym(gl, "glXGetProcAddressARB"));
  if (!choose || !create || !pbuffer || !make_current || !proc) return "";
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return "";
  const int config_wanted[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                               None};
  int count = 0;
  GLXFBConfig* configs = choose(dpy, DefaultScreen(dpy), config_wanted, &count);
  if (configs == nullptr || count == 0) return "";
  GLXContext ctx = create(dpy, configs[0], GLX_RGBA_TYPE, nullptr, True);
  const int size[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
  // 0 stands for a missing context as well as a failed pbuffer, so the next test covers both.
  GLXPbuffer surface = ctx != nullptr ? pbuffer(dpy, configs[0], size) : 0;
  if (surface == 0 || !make_current(dpy, surface, surface, ctx)) return "";
  auto get_string =
      reinterpret_cast<get_string_fn>(proc(reinterpret_cast<const GLubyte*>("glGetString")));
  return get_string != nullptr ? to_name(get_string(gl_renderer)) : "";
}

}  // namespace

opengl_probe start_opengl_probe(bool x11) {
  opengl_probe p;
  int fds[2];
  if (pipe(fds) != 0) return p;
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return p;
  }
  if (child == 0) {
    close(fds[0]);
    std::string name = x11 ? ask_through_glx() : ask_through_sdl();
    ssize_t ignored = write(fds[1], name.data(), name.size());
    (void)ignored;
    _exit(0);  // no clean-up, no exit handlers: nothing of the parent's is touched
  }
  // The parent's copy of the write end must go: while it is open, read never reports the end of
  // the data, and finishing would take the full three seconds.
  close(fds[1]);
  p.child = child;
  p.answer = fds[0];
  return p;
}

std::string finish_opengl_probe(opengl_probe& p) {
  if (p.child < 0) return "";
  std::string name;
  // One deadline for the whole answer: interrupted polls and partial reads do not extend it. After
  // 1200 ms, for example, the next poll gets at most 1800.
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool done = false;
  while (!done) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    give_up - std::chrono::steady_clock::now())
                    .count();
    // Must come before poll, which takes a negative timeout as no limit at all.
    if (left <= 0) break;
    pollfd pf{p.answer, POLLIN, 0};
    int r = poll(&pf, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[256];
    // Zero bytes mean that the child's end is closed and the name complete; one longer than the
    // buffer is gathered over several rounds.
    ssize_t n = read(p.answer, buf, sizeof buf);
    if (n > 0)
      name.append(buf, static_cast<size_t>(n));
    else
      done = n == 0 || errno != EINTR;
  }
  close(p.answer);
  if (!done) {
    kill(p.child, SIGKILL);  // a driver that hangs: treat as no OpenGL
    name.clear();
  }
  // Reaps the child, which would otherwise stay as a zombie. It has closed its pipe or been killed
  // by now, so the wait is short.
  waitpid(p.child, nullptr, 0);
  p = {};
  return name;
}

bool names_software_rasteriser(const std::string& name) {
  static const char* const soft[] = {"llvmpipe", "softpipe", "software", "swrast", "GDI Generic"};
  for (const char* s : soft) {
    // Compares at each position, ignoring case: "Mesa LLVMpipe" matches at i = 5. The comparison
    // stops at the terminating zero, so it does not run past a short rest. An empty name gives
    // false.
    for (size_t i = 0; i < name.size(); ++i)
      if (strncasecmp(name.c_str() + i, s, std::strlen(s)) == 0) return true;
  }
  return false;
}
