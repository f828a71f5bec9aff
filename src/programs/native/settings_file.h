// The player's settings on this device, in a small text file of their own
// beside the score file (never inside it): for now the grade last chosen in
// the options, as a line "grade N".
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The settings file beside the score file at scores_path.
std::string settings_path_beside(const std::string& scores_path);

// The grade the file names (3 to 8); nullopt when there is no file or no
// such line. A line that cannot be read is said in one line on standard
// error and ignored.
std::optional<int8_t> read_settings_grade(const std::string& path);

// Writes the file anew with this grade, through a new file renamed over the
// old one, so that it is never half-written. false, with one line on
// standard error, when it cannot be written.
bool write_settings_grade(const std::string& path, int8_t grade);
