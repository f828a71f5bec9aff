// Writing the score file's new bytes: a new file put in the old one's place,
// or the old file written over where no new file can take its place.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace posix_store {

// How write_new ended.
enum class put_result {
  done,
  appeared,      // another game made the file first: start again
  use_in_place,  // no new file can take the old one's place: write in place
  failed,        // *err says why
};

// Writes out over the bytes of fd (open for writing), cuts it to n and
// syncs it. 0 or an errno.
int write_over(int fd, const uint8_t* out, size_t n);

// Writes out to a temporary file beside target, synced, and puts it in
// target's place: renamed over the old file, whose group and mode it takes
// (old, its status), or linked as a new name when old is null (which fails
// if another game made the file meanwhile: appeared). The folder is synced.
// use_in_place never when old is null; *err is the errno of a failure. No
// temporary file is left.
put_result write_new(const std::string& target, const struct stat* old, const uint8_t* out,
                     size_t n, int* err);

}  // namespace posix_store
