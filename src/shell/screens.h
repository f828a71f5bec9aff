// The values of `screen`: which screen the top-level loop runs next. The
// main menu's items lead to screen_game .. screen_quit in their order.
#pragma once

#include <cstdint>

constexpr uint8_t screen_menu = 0;
constexpr uint8_t screen_game = 1;
constexpr uint8_t screen_hof = 2;
constexpr uint8_t screen_info = 3;
constexpr uint8_t screen_options = 4;
constexpr uint8_t screen_quit = 5;
