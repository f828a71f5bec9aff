// A session recorded as a script in the headless host's language, so that the
// headless host replays it exactly: the same key events reach the game inside
// the same calls into the platform, hence the same frames and scores.
//
// The recorder keeps a virtual clock that moves as the headless host's does
// for the same calls (a present to the next frame, a delay by its length,
// a wait by the time it really took) and writes each event at the time its
// call ends, with `wait`s in between. A wait for an event that timed out
// becomes `idle`, so that the replay's wait ends there too instead of running
// on to the next event. Held keys repeat only as recorded (`autorepeat off`).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host.h"

// Receives the recording a piece at a time, as it is made; false when it
// could not keep it (having said why on standard error): the recording stops.
using record_output = std::function<bool(const std::string& text)>;
// A steady clock in ticks of the headless clock (ticks_per_ms a millisecond).
using record_clock = std::function<int64_t()>;

// The inner host, with every key event it delivers recorded. The first lines
// say the seed (the one the game uses: the caller fixes it with plat_set_seed).
// finish() writes the end and returns 1 if the recording could not be written.
// A recording that cannot be written asks the program to close at once.
//
// A marked recording (a file that a failing disk or a killed program can cut
// short) starts with a `recording` line and ends with an `end` line, also
// when the display is lost (abandon); the script reader then knows one that
// was cut. Every piece handed to out is whole lines.
std::unique_ptr<host> make_recording_host(std::unique_ptr<host> inner, uint32_t seed,
                                          record_output out, record_clock clock = {},
                                          bool marked = false);
