// Writing a piece of text (a state line, a piece of a recording) whole or
// not at all, so that a reader never finds half a line.
#pragma once

#include <string>

// Writes all of text to the open file fd, going on after short writes and
// interruptions. False (errno set) when that fails: then whatever part did
// reach a regular file is cut off again, so that the file ends where it did
// before; a pipe or device keeps what it took.
bool write_whole(int fd, const std::string& text);
