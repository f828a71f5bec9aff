// The system's sleep to a moment of the steady clock: the C library's, to
// the microsecond.
#include <thread>

#include "hosts/desktop/sdl_clock.h"

void sdl_clock::system_sleep_until(clock::time_point t) { std::this_thread::sleep_until(t); }
