// Where no GPU can draw, OpenGL is not asked: the signs read on a machine
// and display, and the names of OpenGL drivers that draw on the processor.
#include "hosts/desktop/sdl_gpu.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/desktop/sdl_probe.h"

namespace {

TEST(SdlGpu, AsksOpenGlOnlyWhereAGpuMayDraw) {
  struct row {
    gpu_signs signs;
    std::string why;  // empty: OpenGL is asked
  };
  const row rows[] = {
      // render node, NVIDIA device, X, X server renders directly
      {{false, false, false, false}, "no GPU device"},
      {{false, false, true, true}, "no GPU device"},
      {{false, false, true, false}, "no GPU device, an X server without direct rendering"},
      {{true, false, true, false}, "an X server without direct rendering"},  // Xvfb, Xvnc
      {{true, false, true, true}, ""},
      {{false, true, true, true}, ""},    // NVIDIA's driver, no DRI node
      {{true, false, false, false}, ""},  // Wayland: nothing to ask of an X server
  };
  for (const row& r : rows) {
    const gpu_signs& s = r.signs;
    EXPECT_EQ(why_no_gpu(s), r.why)
        << "render node " << s.render_node << ", NVIDIA " << s.nvidia_node << ", X " << s.x11
        << ", direct " << s.x_direct;
  }
}

TEST(SdlGpu, TellsSoftwareRasterisersByName) {
  const std::pair<const char*, bool> names[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 (swrast)", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"", false},
  };
  for (const auto& [name, soft] : names) EXPECT_EQ(names_software_rasteriser(name), soft) << name;
}

}  // namespace
