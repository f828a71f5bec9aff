/*
 * Sleeps through the standard library, handling no events meanwhile.
 */
#include "hosts/desktop/sdl_clock.h"

#include <thread>

void sdl_clock::system_sleep_until(clock::time_point t) { std::this_thread::sleep_until(t); }
