/*
 * Tells SDL only of changes; the initial -1 equals neither state, so the first update always calls
 * it.
 */
#include "hosts/desktop/sdl_cursor.h"

#include <SDL.h>

void sdl_cursor::update(clock::time_point t, bool fullscreen) {
  int want = visible(fullscreen, t - last_moved_) ? 1 : 0;
  if (want == shown_) return;
  SDL_ShowCursor(want != 0 ? SDL_ENABLE : SDL_DISABLE);
  shown_ = want;
}
