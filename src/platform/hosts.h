// The hosts the program can run on.
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/options.h"

// The headless host. Reads and checks the script first: nullptr (with the
// reason on standard error) when the script is missing or has a bad line.
std::unique_ptr<host> make_headless_host(const plat_options& opts);

// The desktop host (SDL2). Opening the window happens in open_display.
std::unique_ptr<host> make_sdl_host(const plat_options& opts);
