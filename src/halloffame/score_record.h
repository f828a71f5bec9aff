// One record of the score file: a name of name_size bytes (zero-terminated)
// and a signed 32-bit score.
#pragma once

constexpr int name_size = 25;
