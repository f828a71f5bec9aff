// The game's state as one line of JSON, for scripted checks.
#pragma once

#include <string>

std::string state_dump();
