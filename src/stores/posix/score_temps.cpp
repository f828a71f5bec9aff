#include "stores/posix/score_temps.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr char temp_prefix[] = ".hiscores.";
constexpr size_t temp_prefix_len = sizeof temp_prefix - 1;
constexpr size_t temp_random_len = 6;  // mkstemp's XXXXXX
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

unique_fd make_temp(const std::string& dir, std::string* name) {
  *name = dir + "/" + temp_prefix + std::string(temp_random_len, 'X');
  return unique_fd(mkostemp(name->data(), O_CLOEXEC));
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
