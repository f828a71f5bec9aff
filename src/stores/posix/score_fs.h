// The file tools of the score store: following the score file's symbolic
// links as the kernel would, opening only regular files, whole reads and
// writes at the start of a file, the lock and syncing a folder.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/unique_fd.h"

namespace posix_store {

std::string parent_dir(const std::string& path);

struct resolved {
  std::string target;  // the path once its symbolic links are followed
  int err = 0;         // EACCES: a link that must not be followed; ELOOP: too many
};

// Follows the symbolic links of path (the last component, link after link).
// A link in a folder that others may write (world-writable, or a group
// folder) is followed only when it belongs to the user or to the folder's
// owner: another user's link there could point the game at any file of
// the player's.
resolved resolve_links(const std::string& path);

struct opened {
  unique_fd fd;
  int err = 0;  // why fd is not valid: an errno, or 0 for "not a regular file"
  bool writable = false;
};

// Opens a regular file that is no symbolic link (ELOOP if it has become
// one), without blocking (a FIFO waits for a writer) and without opening
// anything else (a device may act on being opened).
opened open_regular(const std::string& path, int flags);
const char* reason(int err);

// Reads up to cap bytes from the start; 0 or an errno.
int read_start(int fd, uint8_t* data, size_t cap, size_t* size);
// Writes all n bytes at offset 0; a write that stops short fails. 0 or errno.
int write_start(int fd, const uint8_t* data, size_t n);

// Takes the exclusive lock on the save's byte (score_save::lock_byte) once,
// without waiting: a record lock, which NFS, SMB and Wine's Windows games
// all see, or a whole-file flock where the file is open only for reading.
// 0 or an errno (EAGAIN, EACCES or EWOULDBLOCK: another program holds it).
int try_lock(int fd, bool writable);
// True when the name no longer leads to the open file (renamed over).
bool replaced(int fd, const std::string& path);

// Syncs the folder, so that a rename in it is on disk.
void sync_dir(const std::string& dir);

// The mount option (of a mount's comma-separated options) that keeps record
// locks on this machine alone: "nobrl" (SMB), "nolock" (NFS's nolock, or its
// local_lock=all or posix); nullptr when locks are shared.
const char* unshared_lock_option(const std::string& options);

}  // namespace posix_store
