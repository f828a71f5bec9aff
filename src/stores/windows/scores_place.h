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

// Whether the program runs from inside the user's temporary folder, where
// Explorer (and other archive tools) unpack a zip's files to start one of
// them from the zip's own window: scores kept there are lost.
bool program_in_temp_folder();
// Whether the full path `path` is `folder` or lies inside it, letter case
// aside (C:\Users\Ann\Temp holds c:\users\ann\temp\x, not ...\Temp2).
bool win_path_inside(const std::wstring& path, std::wstring folder);
