// The desktop host on SDL's dummy video driver, for tests of the host
// itself: the platform reset, the key sink given, the software renderer.
#pragma once

#include <cstdlib>
#include <memory>

#include "hosts/desktop/sdl_host.h"
#include "platform/host.h"
#include "platform/setup.h"

inline std::unique_ptr<host> dummy_sdl_host(key_sink sink) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat_reset();
  plat_set_key_sink(sink);
  plat_options opts;
  opts.renderer = renderer_mode::software;
  return make_sdl_host(opts);
}

// Closes the display, ends the host and resets the platform.
inline void end_dummy_sdl_host(std::unique_ptr<host>& h) {
  h->close_display();
  h.reset();
  plat_reset();
}
