// The PC keyboard's set-1 scan codes for SDL's key positions.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/pc/keys.h"

// The make code of the key at this position, 0 for a key a PC keyboard lacks
// and for Pause. The extended keys (separate arrow block, right Ctrl and
// Alt ...) give the code of their keypad or left-hand twin, without the 224
// prefix, which the game would discard anyway.
uint8_t set1_code(SDL_Scancode key);

// Shift, Ctrl, Alt, the Windows keys and the three lock keys: keys that type
// nothing by themselves.
bool is_modifier_key(SDL_Scancode key);
