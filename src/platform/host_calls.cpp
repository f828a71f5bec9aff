// The game's calls into the platform, forwarded to the host in use: the
// display, the frames, the waits and the character input.
#include "platform/host.h"

static host* current = nullptr;
static emergency_save save_fn = nullptr;
static uint32_t frames_shown = 0;
static bool display_opened = false;

void plat_use_host(host* h) {
  current = h;
  frames_shown = 0;
  display_opened = false;
}

bool plat_open_display() {
  if (!current->open_display()) return false;
  display_opened = true;
  return true;
}
bool plat_display_opened() { return display_opened; }
void plat_close_display() { current->close_display(); }

void plat_present(const uint8_t* frame) {
  plat_check_quit();
  ++frames_shown;  // counts the frame being shown, so `state` during it includes it
  current->present(frame_view(frame, frame_size));
}

uint32_t plat_frames() { return frames_shown; }

void plat_delay(int ms) {
  plat_check_quit();
  current->delay(ms);
}

void plat_wait_event() {
  plat_check_quit();
  current->wait_event();
}

int plat_getch() {
  while (!plat_has_char()) {
    if (plat_quit_requested()) return -1;
    current->wait_char();
  }
  return plat_pop_char();
}

bool plat_close_asked_now() {
  if (current != nullptr) current->look_for_close();
  return plat_quit_requested();
}

void plat_set_emergency_save(emergency_save save) { save_fn = save; }
void plat_emergency_save() {
  if (save_fn != nullptr) save_fn();
  if (current != nullptr) current->abandon();
}
