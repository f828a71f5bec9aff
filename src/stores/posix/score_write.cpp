#include "stores/posix/score_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "stores/posix/score_fs.h"
#include "stores/posix/score_io.h"
#include "stores/posix/score_temps.h"

namespace posix_store {

namespace {

constexpr mode_t owner_rw = S_IRUSR | S_IWUSR;

// A new score file: as the umask allowed its temporary file, and always the
// owner's to read and write.
void give_new_file_mode(int fd) {
  struct stat st;
  if (fstat(fd, &st) == 0 && (st.st_mode & owner_rw) != owner_rw)
    fchmod(fd, (st.st_mode & 07777) | owner_rw);
}

// Gives the temporary file the old file's group and mode (after the group:
// a change of group clears the setgid bit). False when this user cannot.
bool take_group_and_mode(int fd, const struct stat& old) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if (st.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    return false;  // not one of this user's groups
  return fchmod(fd, (old.st_mode & 07777) | owner_rw) == 0;
}

// Gives the new file its name where none exists yet: link, unlike rename,
// fails when another game has made the file meanwhile. 0 or an errno.
int put_new_name(const std::string& tmp, const std::string& target, bool* renamed) {
  if (link(tmp.c_str(), target.c_str()) == 0) return 0;
  int err = errno;
  // No hard links here. ENOTSUP and EOPNOTSUPP are one value on Linux only.
  // NOLINTNEXTLINE(misc-redundant-expression)
  if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP) return err;
  *renamed = renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
  if (*renamed || errno != EINVAL) return *renamed ? 0 : errno;
  // Nor a rename that refuses to replace: the plain one.
  *renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
  return *renamed ? 0 : errno;
}

}  // namespace

int write_over(int fd, const uint8_t* out, size_t n) {
  int err = write_start(fd, out, n);
  if (err == 0 && ftruncate(fd, static_cast<off_t>(n)) != 0) err = errno;
  if (err == 0 && score_io.fsync(fd) != 0) err = errno;
  return err;
}

put_result write_new(const std::string& target, const struct stat* old, const uint8_t* out,
                     size_t n, int* err) {
  std::string dir = parent_dir(target), tmp;
  *err = 0;
  unique_fd fd = make_temp(dir, &tmp);
  if (!fd.valid()) {
    *err = errno;
    return old != nullptr ? put_result::use_in_place : put_result::failed;
  }
  bool can_take_place = old == nullptr || take_group_and_mode(fd.get(), *old);
  if (old == nullptr) give_new_file_mode(fd.get());
  if (can_take_place) *err = write_start(fd.get(), out, n);
  if (can_take_place && *err == 0 && score_io.fsync(fd.get()) != 0) *err = errno;
  int close_err = fd.close();
  if (close_err != 0 && *err == 0) *err = close_err;
  bool renamed = false;
  put_result result = put_result::done;
  if (!can_take_place || (old != nullptr && (*err == ENOSPC || *err == EDQUOT))) {
    // A group it cannot give, or room for the old file's bytes but not for a second file.
    result = put_result::use_in_place;
  } else if (*err != 0) {
    result = put_result::failed;
  } else if (old != nullptr) {
    renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
    if (!renamed) {
      *err = errno;
      result = put_result::failed;
    }
  } else {
    *err = put_new_name(tmp, target, &renamed);
    if (*err == EEXIST)
      result = put_result::appeared;
    else if (*err != 0)
      result = put_result::failed;
  }
  if (!renamed) unlink(tmp.c_str());  // a failure, or the second name after a link
  if (result == put_result::done) sync_dir(dir);
  return result;
}

}  // namespace posix_store
