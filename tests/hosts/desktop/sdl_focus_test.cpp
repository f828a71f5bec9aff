// When the desktop host counts its window as away, so that the game stands
// still: minimised, hidden or without the focus, in any mix.
#include "hosts/desktop/sdl_focus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each reason has to be cleared by its own opposite event. After minimised, focus lost, focus
// gained the window must still count as away, so a single flag set by the latest event would fail
// that row.
TEST(SdlFocus, AwayUntilEveryReasonIsGone) {
  const struct {
    const char* what;
    // Handled in the order listed, which matters: gained then lost ends away, lost then gained
    // does not.
    std::vector<SDL_WindowEventID> events;
    bool away;
  } cases[] = {
      {"a new window, never told of the focus", {}, false},
      {"shown and focused", {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {"focus lost", {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}, true},
      {"focus back", {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, false},
      {"minimised", {SDL_WINDOWEVENT_MINIMIZED}, true},
      {"minimised and restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, false},
      {"restored but still without focus",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       true},
      {"focus back but still minimised",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       true},
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, true},
      {"hidden and shown again", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, false},
      {"minimised, then maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, false},
      {"other events change nothing",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_MOVED},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tracker for each case keeps reasons from carrying over, and lets the empty list check
    // the starting state.
    sdl_focus f;
    for (SDL_WindowEventID id : c.events) {
      // Zeroed first, so the fields not set below hold no stray values.
      SDL_WindowEvent w{};
      w.type = SDL_WINDOWEVENT;
      w.event = id;
      f.handle(w);
    }
    // Checked only after the last event, not between events.
    EXPECT_EQ(f.away(), c.away);
  }
}

}  // namespace
