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

// The game's state as JSON text ("{}" when the game registered nothing).
std::string plat_state_json();

// Forgets everything the platform holds, as at program start: the host and
// score store in use, the frame count, the key sink, observer and pending
// characters, a request to close, the seeds and the game's hooks (tests that
// run several programs in one process).
void plat_reset();
