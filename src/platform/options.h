// The command-line options: the hosts' settings and the seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

enum class scaling_mode { sharp, nearest, integer };
enum class renderer_mode { automatic, software, accelerated };

struct plat_options {
  bool headless = false;
  std::string script;  // headless: path of the script ("" for none)
  std::string record;  // desktop: where the session is recorded as a script ("" for nowhere)
  std::string replay;  // desktop: the script shown in the window, keys ignored ("" for none)
  std::optional<uint32_t> seed;
  scaling_mode scaling = scaling_mode::sharp;
  renderer_mode renderer = renderer_mode::automatic;
  bool fullscreen = false;
  // Window of scale x 320 by scale x 240; 0: the largest that suits the screen.
  int scale = 0;
  bool stats = false;
  std::string scores = "hiscores.dat";  // the score file
  bool focus_pause = true;              // the game stands still while its window is away
};
