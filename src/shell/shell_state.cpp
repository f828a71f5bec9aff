/*
 * Defines the state the shell's screens share; screen starts at screen_menu, so the main menu runs
 * first.
 */
#include <cstdlib>

#include "shell/shell.h"

uint8_t screen = 0;
int16_t crt = 0;
int8_t menu_cursor = 0;
uint8_t info_page = 0;
int16_t info_anim = 0;

// gulp_main() releases the buffer with std::free, so a replacement must return memory from malloc,
// or null to fail.
void* (*frame_alloc)(std::size_t) = std::malloc;
