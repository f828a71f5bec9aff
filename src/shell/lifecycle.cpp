// The program: start-up in a fixed order, the top-level loop over the
// screens, and shutdown.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "game/state.h"
#include "gfx/frame.h"
#include "gfx/frame_text.h"
#include "halloffame/halloffame.h"
#include "halloffame/scores.h"
#include "input/keyboard.h"
#include "platform/pc/rng.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/state_dump.h"

// False once the save at quit has failed: the program then ends with status 1.
static bool scores_saved = true;

static void top_loop() {
  while (crt == 0) {
    switch (screen) {
      case screen_menu:
        main_menu();
        break;
      case screen_game:
        game_screen();
        break;
      case screen_hof:
        hof_menu();
        break;
      case screen_info:
        information();
        break;
      case screen_options:
        options();
        break;
      default:
        crt = 1;
        scores_saved = save_scores();
        break;
    }
  }
}

// What a host that must end at once saves first: the tables as closing
// would leave them, the name being typed included.
static void save_now() {
  keep_name_being_typed();
  save_scores();
}

int gulp_main() {
  rng_seed(plat_seed());
  grade = plat_start_grade();
  buffer = static_cast<uint8_t*>(frame_alloc(frame_size));
  if (buffer == nullptr) {
    std::printf("Error allocating memory for the double buffer!\n");
    std::fflush(stdout);
    return 1;
  }
  std::memset(buffer, 0, frame_size);
  text_filled(0, 0, frame_w - 1, frame_h - 1);
  install_keys();
  if (!set_mode(mode_graphics)) {
    remove_keys();
    std::free(buffer);
    buffer = nullptr;
    return 1;
  }
  // The score file must be writable for the save at quit. Done once the
  // display is open, so that a failed start changes nothing.
  make_scores_writable();
  load_scores();
  scores_saved = true;
  plat_set_emergency_save(save_now);
  plat_set_state_source(state_dump);
  plat_set_screen_text_source(frame_text);

  try {
    top_loop();
  } catch (const plat_quit&) {
    // Asked to close (window, signal, end of script): quit as "Quit" does.
    scores_saved = save_scores();
  }

  remove_keys();
  set_mode(mode_text);
  std::free(buffer);
  buffer = nullptr;
  return scores_saved ? 0 : 1;
}
