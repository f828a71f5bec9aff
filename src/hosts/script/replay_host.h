// A script shown in a window: the script's host gives the key events on its
// virtual clock, the display host shows the frames and lets real time pass
// as the virtual clock does, so that the session plays at its own speed.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host.h"

// script: the headless host, which keeps *clock (ticks) up to date. display:
// a host whose own keys reach no game. Its program keeps the score file
// read only: showing a recording adds no names to anyone's Hall of Fame.
std::unique_ptr<host> make_replay_host(std::unique_ptr<host> script, std::unique_ptr<host> display,
                                       const int64_t* clock);
