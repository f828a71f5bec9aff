// What the program does first on Windows. It is a GUI program: double-
// clicked, Windows gives it no console, and its window is all there is.
// Started from a command prompt or PowerShell it writes into that console,
// or into the files and pipes it was given where output is redirected.
// Standard output is binary (a state line ends in LF alone, as elsewhere),
// and the console's Ctrl+C, Ctrl+Break and close become the request to
// close, so that the scores are saved.
#pragma once

// Standard files the program was given stay as they are; those it was not
// given go to the console of the program that started it where there is
// one, else to NUL. Before anything is read or written.
void win_prepare_standard_files();
// Whether standard error reaches a person: a console, a pipe or a file
// (not NUL). False for a program started from Explorer or a shortcut.
bool win_can_print();
void win_watch_console();
