// What the program says where no console shows it (started from Explorer
// or a shortcut): standard error is kept in memory, and a run that ends
// with an error shows it in a message box, the same text a command prompt
// would have printed.
#pragma once

#include <string>

// Keeps what is written on standard error from now on when it would reach
// no one (win_can_print false); else does nothing. After
// win_prepare_standard_files.
void win_keep_messages();
// A run without a window (headless, as a scheduled task runs it) has no
// one to close a box: its messages are dropped instead.
void win_no_message_box();
// At the end of main: a run that ends with an error (status not 0) and
// kept its messages shows them in a message box, and once it is closed,
// the program ends with the same status.
int win_tell_messages(int status);
// What the box shows of the text written: its last 12 lines that are not
// empty, line ends as LF, "..." on a line before them when there were more.
std::string win_box_text(const std::string& text);
// A message box of the game's own, titled `title`: an error's or a notice's.
void win_message_box(const std::string& title, const std::string& text, bool error);

// Started from inside a zip (Explorer's window onto a zip unpacks the
// program into a temporary folder), the scores are kept in `folder`, the
// data folder, and not beside the program, where a teacher looks: says so
// once, in a box (a line on standard error where there is a console).
void win_say_unpack_first(const std::string& folder);
