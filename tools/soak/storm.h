// Random key storms, written as lines of the headless host's script language,
// so that any stretch of a storm can be played again with --headless. A
// chunk may look at the game as it is (to play well enough to reach later
// levels); the script it writes stays a plain script.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct storm {
  explicit storm(uint32_t seed) : rng(seed), skilled(rng() % 2 == 0) {}
  // The next stretch of keys (a few frames to a few seconds) for a game now
  // on `screen`: lines of `down`, `up`, `code` and `wait N` (whole frames).
  std::vector<std::string> next_chunk(int screen);

 private:
  std::mt19937 rng;
  bool skilled;  // half the seeds mostly seek right entries, to reach later levels
  int pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
  std::string any_key();
  void menus(std::vector<std::string>& out);
  void play(std::vector<std::string>& out);
  void seek(std::vector<std::string>& out);
  void mash(std::vector<std::string>& out, bool esc);
  void noise(std::vector<std::string>& out);
  void name(std::vector<std::string>& out);
  void wait(std::vector<std::string>& out, int frames);
  void tap(std::vector<std::string>& out, const std::string& key, int hold);
};
