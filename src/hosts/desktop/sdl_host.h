// The desktop host: a window, the keyboard and pads through SDL2.
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/options.h"

// Opening the window happens in open_display.
std::unique_ptr<host> make_sdl_host(const plat_options& opts);
