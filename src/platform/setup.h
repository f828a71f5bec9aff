// How a program puts the platform together around the game: the seed, the
// game's state as text, and forgetting it all between programs. The host
// and the score store in use are chosen with plat_use_host (host.h) and
// plat_use_score_store (score_store.h); the system's requests to close
// reach the game through os/signals.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The seed given on the command line (otherwise the clock is used).
void plat_set_seed(uint32_t seed);
// The seed a script names (nullopt: none), used when the command line gave none.
void plat_set_script_seed(std::optional<uint32_t> seed);

// The lowest and highest grade the game has.
constexpr int8_t grade_lowest = 3;
constexpr int8_t grade_highest = 8;
// The start grade given on the command line or in the page's address.
void plat_set_grade(int8_t grade);
// The grade a script names (nullopt: none), used when none was given.
void plat_set_script_grade(std::optional<int8_t> grade);
// The grade last chosen on this device, used when neither names one.
void plat_set_remembered_grade(std::optional<int8_t> grade);
// Keeps a grade chosen in the options for the device's next start (nullptr:
// nothing is kept, as in tests and replays).
using grade_keeper = void (*)(int8_t grade);
void plat_set_grade_keeper(grade_keeper keeper);

// The game's state as JSON text ("{}" when the game registered nothing).
std::string plat_state_json();
// The frame in words, for a host that offers it to a screen reader ("",
// *changed false, when the game registered nothing).
std::string plat_screen_text(bool* changed);

// Forgets everything the platform holds, as at program start: the host and
// score store in use, the frame count, the key sink, observer and pending
// characters, a request to close, the seeds and the game's hooks (tests that
// run several programs in one process).
void plat_reset();
