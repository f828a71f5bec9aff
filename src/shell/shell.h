// The game shell: the top-level loop and the menu screens.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shell/screens.h"

extern uint8_t screen;  // the screen to run next: screen_menu .. screen_quit
extern int16_t crt;     // screen-exit flag
extern int8_t menu_cursor;
extern uint8_t info_page;
extern int16_t info_anim;

// Allocates the frame buffer; a test can make it fail.
extern void* (*frame_alloc)(std::size_t);

// The program: start-up, the top-level loop, shutdown. Returns the exit status.
int gulp_main();

void main_menu();
void choose_game();
void hof_menu();
void information();
void options();
void set_grade();
