// The six Hall of Fame tables as the game holds them, written out for a
// teacher: as text to read or print, or as CSV for a spreadsheet.
#pragma once

#include <string>

// Each game's name, then its ten ranks: rank, name and score in columns.
std::string scores_as_text();

// A header line "game,rank,name,score", then one line per entry (CR LF
// line ends, fields quoted where they need it). A name that a spreadsheet
// would take for a formula (one beginning with =, +, - or @) gets a
// leading apostrophe, so that opening the file runs nothing.
std::string scores_as_csv();
