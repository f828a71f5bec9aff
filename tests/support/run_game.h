// Runs the game headless on a script in a temporary directory and keeps
// what it printed, its exit status and the state lines of the script.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

struct game_run {
  int status = -1;
  std::string out, err;
  std::vector<nlohmann::json> states;  // one per `state` line of the script
};

inline game_run run_game(const temp_dir& dir, const std::string& script,
                         const std::string& extra_args = "--seed 1") {
  dir.write("script.txt", script);
  std::string cmd = "cd '" + dir.path.string() + "' && '" GULPNIKS_BIN "' --headless " +
                    extra_args + " --script script.txt > stdout.txt 2> stderr.txt";
  int rc = std::system(cmd.c_str());
  game_run r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = dir.read("stdout.txt");
  r.err = dir.read("stderr.txt");
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);)
    if (!l.empty() && l.front() == '{') r.states.push_back(nlohmann::json::parse(l));
  return r;
}
