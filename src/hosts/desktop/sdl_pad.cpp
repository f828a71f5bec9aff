/*
 * Turns SDL's controller events into key events. handle sorts the events: plugging in and out
 * changes the list of open controllers, while buttons and the left stick go to keys_, which calls
 * back into deliver with the keys to press or release. A controller is known by its instance id in
 * both controllers_ and keys_, so the two are added to and removed from together.
 */
#include "hosts/desktop/sdl_pad.h"

#include <algorithm>
#include <cstdio>

#include "platform/host.h"

namespace {

bool button_of(Uint8 b, pad_button* out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      *out = pad_button::a;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      *out = pad_button::b;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      *out = pad_button::back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      *out = pad_button::start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      *out = pad_button::dpad_up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      *out = pad_button::dpad_down;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      *out = pad_button::dpad_left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      *out = pad_button::dpad_right;
      return true;
    default:
      return false;
  }
}

SDL_JoystickID id_of(SDL_GameController* c) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
}

}  // namespace

// The callback holds this, so the object must stay where it is; the header forbids copying it.
sdl_pads::sdl_pads() : keys_([this](pad_key k, bool pressed) { deliver(k, pressed); }) {}

void sdl_pads::deliver(pad_key k, bool pressed) {
  pad_key_code c = code_of(k);
  // Only events that the receiver accepts by returning true are counted.
  if (taps != nullptr ? taps->event(c.make, pressed, c.ch) : plat_key_event(c.make, pressed, c.ch))
    ++delivered;
}

void sdl_pads::open() {
  if (up_) return;
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void sdl_pads::close() {
  if (!up_) return;
  while (!controllers_.empty()) unplugged(id_of(controllers_.back().get()));
  // By now the loop has closed each controller, which must happen while the subsystem is still up.
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  up_ = false;
}

void sdl_pads::plugged(int device_index) {
  // An added event carries a device index, the other controller events an instance id; the index
  // is translated before comparing.
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
  for (const controller& c : controllers_)
    if (id_of(c.get()) == id) return;  // announced before
  controller c(SDL_GameControllerOpen(device_index));
  if (!c) {
    std::fprintf(stderr, "gulpniks: cannot use the game controller: %s\n", SDL_GetError());
    return;
  }
  // If keys_ refuses the controller, c closes it on leaving the function.
  if (keys_.add(id_of(c.get()))) controllers_.push_back(std::move(c));
}

void sdl_pads::unplugged(SDL_JoystickID id) {
  keys_.remove(id);
  auto gone = [&](const controller& c) { return id_of(c.get()) == id; };
  controllers_.erase(std::remove_if(controllers_.begin(), controllers_.end(), gone),
                     controllers_.end());
}

bool sdl_pads::handle(const SDL_Event& e, clock::time_point now) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (up_) plugged(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      unplugged(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      pad_button b;
      if (button_of(e.cbutton.button, &b))
        keys_.button(e.cbutton.which, b, e.type == SDL_CONTROLLERBUTTONDOWN, now);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      // The right stick and the triggers are taken but do nothing.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        keys_.stick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, e.caxis.value, now);
      return true;
    default:
      return false;
  }
}
