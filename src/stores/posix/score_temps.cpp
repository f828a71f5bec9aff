#include "stores/posix/score_temps.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>

namespace posix_store {

namespace {

constexpr char temp_prefix[] = ".hiscores.";
constexpr size_t temp_prefix_len = sizeof temp_prefix - 1;
constexpr size_t temp_random_len = 6;
constexpr int temp_tries = 100;
// A save takes milliseconds; a temporary file this old belongs to no live one.
constexpr time_t stale_seconds = 300;

bool is_temp_name(const char* name) {
  if (std::strncmp(name, temp_prefix, temp_prefix_len) != 0) return false;
  const char* tail = name + temp_prefix_len;
  if (std::strlen(tail) != temp_random_len) return false;
  for (const char* p = tail; *p != '\0'; ++p)
    if (!std::isalnum(static_cast<unsigned char>(*p))) return false;
  return true;
}

}  // namespace

// Mode 0666 less the umask, as any new file gets, so that the umask need
// not be read (which would change it for the whole process a moment).
unique_fd make_temp(const std::string& dir, std::string* name) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::uniform_int_distribution<size_t> letter(0, sizeof letters - 2);
  for (int i = 0; i < temp_tries; ++i) {
    std::string tail;
    for (size_t k = 0; k < temp_random_len; ++k) tail += letters[letter(rd)];
    *name = dir;
    name->append("/").append(temp_prefix).append(tail);
    int fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return unique_fd(fd);
  }
  return unique_fd();
}

// Only names that this store makes, only regular files, and only old ones,
// since a save of another score file in the same folder does not hold this
// file's lock.
void remove_stale_temps(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(dir.c_str()), closedir);
  if (folder == nullptr) return;
  DIR* d = folder.get();
  time_t now = std::time(nullptr);
  while (dirent* e = readdir(d)) {
    struct stat st;
    if (!is_temp_name(e->d_name)) continue;
    if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (now - st.st_mtime >= stale_seconds) unlinkat(dirfd(d), e->d_name, 0);
  }
}

}  // namespace posix_store
