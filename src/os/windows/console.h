// What the program does first on Windows: standard output in binary (a
// state line ends in LF alone, as elsewhere), standard files that were not
// given opened on NUL, and the console's Ctrl+C, Ctrl+Break and close
// turned into the request to close, so that the scores are saved.
#pragma once

void win_prepare_standard_files();
void win_watch_console();
// Hides the console when Windows made it for this program alone (started
// from Explorer or a shortcut): the game is its window. A console that a
// command prompt shares stays as it is.
void win_hide_own_console();
