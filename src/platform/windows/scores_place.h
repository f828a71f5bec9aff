// Where a game in the window keeps its scores on Windows when the command
// line names no place: beside the program when its folder takes files (a
// memory stick, a shared drive of the class), else the data folder.
#pragma once

#include <string>

// The score file beside the program (a full path), or "" when the
// program's folder takes no new file (Program Files, a read-only share).
// Without probe (a run that never saves: a replay), the file beside the
// program where there is one, found without making a file there.
std::string scores_beside_program(bool probe);
