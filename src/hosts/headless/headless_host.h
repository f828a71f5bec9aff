// The headless host: a script's keys on a virtual clock, its shots and
// state lines written where the script says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"
#include "platform/options.h"

// Where a headless run's `shot` and `state` go instead of a file and besides
// standard output; an empty member leaves that output as it is.
struct headless_outputs {
  // Keeps the frame of `shot file`; false when it cannot.
  bool (*shot)(const std::string& file, const uint8_t* frame) = nullptr;
  // Receives each state line (without its line end).
  void (*state)(const std::string& line) = nullptr;
  // Holds the virtual clock (ticks_per_frame a frame) as each call ends.
  int64_t* clock = nullptr;
};

// The headless host. Reads and checks the script first: nullptr (with the
// reason on standard error) when the script is missing or has a bad line.
// *seed (unless null) receives the script's `seed`, nullopt when it names
// none: the caller hands it to plat_set_script_seed.
std::unique_ptr<host> make_headless_host(const plat_options& opts,
                                         const headless_outputs& outputs = {},
                                         std::optional<uint32_t>* seed = nullptr);

// The headless host for a script given as its text; name is what messages
// call it. nullptr (with the reason on standard error) for a bad script.
std::unique_ptr<host> make_headless_host(const std::string& text, const std::string& name,
                                         const headless_outputs& outputs,
                                         std::optional<uint32_t>* seed = nullptr);
