/*
 * Forks a child that asks a hidden OpenGL window for its renderer string and sends the answer back
 * through a pipe. The parent gathers the bytes until end of file or a three-second deadline, then
 * reaps the child. Each failed step along the way yields an empty name, which the software
 * renderer test answers with false.
 */
#include "platform/desktop/sdl_probe.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

// In the child: SDL, a hidden OpenGL window and context, and the question.
std::string ask_opengl() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return "";
  std::string name;
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (w != nullptr) {
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (ctx != nullptr) {
      using get_string_fn = const unsigned char* (*)(unsigned int);
      auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
      constexpr unsigned int gl_renderer = 0x1F01;
      const unsigned char* s = get_string != nullptr ? get_string(gl_renderer) : nullptr;
      if (s != nullptr) name = reinterpret_cast<const char*>(s);
    }
  }
  return name;
}

}  // namespace

std::string opengl_renderer_name() {
  int fds[2];
  if (pipe(fds) != 0) return "";
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return "";
  }
  if (child == 0) {
    close(fds[0]);
    std::string name = ask_opengl();
    ssize_t ignored = write(fds[1], name.data(), name.size());
    (void)ignored;
    _exit(0);  // no SDL_Quit, no exit handlers: nothing of the parent's is touched
  }
  // The parent must drop its own write end: while it stays open, read never sees end of file, even
  // after the child exits.
  close(fds[1]);
  std::string name;
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  bool done = false;
  while (!done) {
    // Worked out afresh on each pass, so interrupted polls and partial reads cannot stretch the
    // three seconds.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    give_up - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    char buf[256];
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n > 0)
      name.append(buf, static_cast<size_t>(n));
    else
      done = n == 0 || errno != EINTR;
  }
  close(fds[0]);
  // Bytes gathered before the deadline may be only part of a name, so they are dropped too.
  if (!done) {
    kill(child, SIGKILL);  // a driver that hangs: treat as no OpenGL
    name.clear();
  }
  waitpid(child, nullptr, 0);
  return name;
}

bool names_software_rasteriser(const std::string& name) {
  static const char* const soft[] = {"llvmpipe", "softpipe", "software", "swrast", "GDI Generic"};
  for (const char* s : soft) {
    // Tries each offset, ignoring case, so "Mesa LLVMPIPE" matches "llvmpipe" at offset 5.
    for (size_t i = 0; i < name.size(); ++i)
      if (strncasecmp(name.c_str() + i, s, std::strlen(s)) == 0) return true;
  }
  return false;
}
