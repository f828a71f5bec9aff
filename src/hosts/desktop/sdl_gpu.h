// Whether a graphics card can draw for this program at all, told from
// signs that cost nothing to read: the device files of GPUs, and on X
// whether the server lets clients render directly. Where none can, OpenGL
// would only be a software rasteriser and need not be asked.
#pragma once

#include <string>

struct gpu_signs {
  bool render_node = false;  // a DRI render node, /dev/dri/renderD*
  bool nvidia_node = false;  // a device of NVIDIA's own driver, /dev/nvidia0...
  bool x11 = false;          // the window system is X
  bool x_direct = false;     // the X server offers DRI2, DRI3 or NV-GLX
};

// The signs on this machine and display. Before SDL is initialised (SDL's
// video driver hint chosen).
gpu_signs look_for_gpu();

// Why no GPU can draw here, for --stats; empty when one may.
std::string why_no_gpu(const gpu_signs& s);
