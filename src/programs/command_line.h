// The programs' command line: the options of the native program, of which
// the page passes its own few (--seed N, --script NAME), read into the
// hosts' settings.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/options.h"

struct command_line {
  plat_options opts;
  bool data_folder = false;   // --data-folder
  bool scores_given = false;  // --scores named the score file
};

// The seed of --seed: a number from 0 to 4294967295. false for anything else.
bool parse_seed(const char* text, uint32_t* seed);

// Reads argv into *out. nullopt when the program is to run; otherwise the
// exit status to end with at once: 0 after --help or --version (printed on
// standard output), 2 for a bad option or value (said in one line on
// standard error). The options' combinations are the caller's to check.
std::optional<int> parse_command_line(int argc, char** argv, command_line* out);

// One line on standard error on what is wrong, and where to look; 2.
int bad_usage(const char* what);
