// What both programs do once their host and score store are chosen.
#pragma once

#include <functional>

#include "platform/host.h"
#include "platform/score_store.h"

// Runs the game on host with store, and lets the host finish. last_words
// (if given) is what the program still writes once the host has finished:
// false fails the run. Returns the exit status: the game's, else the host's.
// Neither host nor store stays in use afterwards.
int run_program(host& h, score_store& store, const std::function<bool()>& last_words = {});
