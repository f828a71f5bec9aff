// The desktop host's checks of the X server and of graphics devices have
// nothing to look at on Windows: SDL's Windows driver draws through GDI or
// Direct3D, and the automatic choice takes the window surface (drawn by the
// processor, pixel for pixel the frame), which every Windows computer has.
// --renderer accelerated asks for SDL's own renderer (Direct3D).
#include <string>

#include "hosts/desktop/sdl_gpu.h"
#include "hosts/desktop/sdl_probe.h"
#include "hosts/desktop/x11_lost.h"

gpu_signs look_for_gpu() { return {}; }

std::string why_no_gpu(const gpu_signs&) { return "the window surface is Windows' default"; }

// Never started: why_no_gpu has said that no probe is needed.
opengl_probe start_opengl_probe(bool) { return {}; }
std::string finish_opengl_probe(opengl_probe&) { return ""; }
bool names_software_rasteriser(const std::string&) { return false; }

// Only the X11 driver loses its connection to a display server.
void watch_x_connection() {}
