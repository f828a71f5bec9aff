// The programs' command lines, read into the hosts' settings: the native
// program's options, and the few of them the page passes (--seed N,
// --grade N and --script NAME), with one reading of each value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/options.h"

struct command_line {
  plat_options opts;
  bool data_folder = false;     // --data-folder
  bool scores_given = false;    // --scores named the score file
  std::optional<int8_t> grade;  // --grade: the start grade
  std::string print_scores;     // --print-scores: "", "text" or "csv"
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

// The page's arguments into *out: the pairs --seed N, --grade N and --script
// NAME (the name of the script the page has fetched), others passed over.
// nullopt when the program is to run; 2 (said on standard error) for a bad
// seed or grade.
std::optional<int> parse_page_command_line(int argc, char** argv, command_line* out);
