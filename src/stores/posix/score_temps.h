// The temporary files a save writes beside the score file: their names, and
// removing those that killed runs left behind.
#pragma once

#include <string>

#include "os/unique_fd.h"

namespace posix_store {

// Makes a new temporary file in dir; its descriptor and name, or no valid
// descriptor (errno set).
unique_fd make_temp(const std::string& dir, std::string* name);
// Removes old temporary files of this store's own naming from dir.
void remove_stale_temps(const std::string& dir);

}  // namespace posix_store
