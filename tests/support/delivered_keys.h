// What the input rules deliver to the game, written down as text: "+N" a
// press of make code N (with 'C for its character), "-N" its release, a
// space between. `raw` is whether the game reads codes (false: a name is
// being typed, and releases are not taken).
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

namespace delivered {

inline std::string got;
inline bool raw = true;

inline bool deliver(uint8_t make, bool pressed, int ch) {
  std::ostringstream e;
  e << (pressed ? '+' : '-') << int{make};
  if (pressed && ch >= 0) e << '\'' << ch;
  got += e.str() + ' ';
  return raw || pressed;
}
inline bool takes_codes() { return raw; }

// What was delivered since the last take, and a fresh start.
inline std::string take() {
  std::string out = got;
  got.clear();
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace delivered
