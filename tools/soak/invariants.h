// What must hold after every frame of the game, whatever keys it was given.
#pragma once

#include <string>

// "" when every invariant holds, else what was found wrong (the first one).
std::string check_invariants();

// "" when the 1740 bytes of a saved score file decode to the tables now in
// memory, else what differs.
std::string check_saved_scores(const std::string& bytes);
