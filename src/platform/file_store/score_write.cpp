#include "platform/file_store/score_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_store/score_fs.h"
#include "platform/file_store/score_io.h"
#include "platform/file_store/score_temps.h"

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
// a change of group clears the setgid bit).
int take_group_and_mode(int fd, const struct stat& old) {
  struct stat st;
  if (fstat(fd, &st) != 0) return errno;
  if (st.st_gid != old.st_gid && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    return use_in_place;  // not one of this user's groups
  if (fchmod(fd, (old.st_mode & 07777) | owner_rw) != 0) return use_in_place;
  return 0;
}

}  // namespace

int write_over(int fd, const uint8_t* out, size_t n) {
  int err = write_start(fd, out, n);
  if (err == 0 && ftruncate(fd, static_cast<off_t>(n)) != 0) err = errno;
  if (err == 0 && score_io.fsync(fd) != 0) err = errno;
  return err;
}

int write_new(const std::string& target, const struct stat* old, const uint8_t* out, size_t n) {
  std::string dir = parent_dir(target), tmp;
  unique_fd fd = make_temp(dir, &tmp);
  if (!fd.valid()) return old != nullptr ? use_in_place : errno;
  int err = old != nullptr ? take_group_and_mode(fd.get(), *old) : 0;
  if (old == nullptr) give_new_file_mode(fd.get());
  if (err == 0) err = write_start(fd.get(), out, n);
  if (err == 0 && score_io.fsync(fd.get()) != 0) err = errno;
  int close_err = fd.close();
  if (close_err != 0 && err == 0) err = close_err;
  // Room for the old file's bytes but not for a second file.
  if (old != nullptr && (err == ENOSPC || err == EDQUOT)) err = use_in_place;
  bool renamed = false;
  if (err == 0 && old != nullptr) {
    renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
    if (!renamed) err = errno;
  } else if (err == 0 && link(tmp.c_str(), target.c_str()) != 0) {
    // link, unlike rename, fails when another game has made the file meanwhile.
    err = errno == EEXIST ? try_again : errno;
    // No hard links here. ENOTSUP and EOPNOTSUPP are one value on Linux only.
    // NOLINTNEXTLINE(misc-redundant-expression)
    if (err == EPERM || err == ENOTSUP || err == EOPNOTSUPP) {
      renamed = score_io.rename(tmp.c_str(), target.c_str()) == 0;
      err = renamed ? 0 : errno;
    }
  }
  if (!renamed) unlink(tmp.c_str());  // a failure, or the second name after a link
  if (err == 0) sync_dir(dir);
  return err;
}
