// The page's program is built without a file system (the page hands it the
// script, keeps the shots, state lines and scores, and prints standard output
// and standard error on the console). Without one, Emscripten's open would
// return 0 as if a file had opened; this one fails, so that any fopen (a
// screenshot to a file, a script read from a path) reports that it cannot.
#include <cerrno>

// The C library's open system call, which the toolchain otherwise supplies.
extern "C" long __syscall_open(
    long /*path*/, long /*flags*/,
    ...) {  // NOLINT(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,cert-dcl50-cpp)
  return -ENOSYS;
}
