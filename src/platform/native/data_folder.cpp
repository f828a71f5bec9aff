// The player's data folder: found from the XDG variables, made and entered.
#include "data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char folder_name[] = "gulpniks";

// A relative or unset value counts as missing, so the callers fall back to their next source.
bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (absolute(home)) return home;
  const passwd* pw = getpwuid(getuid());
  if (pw != nullptr && absolute(pw->pw_dir)) return pw->pw_dir;
  return "";
}

// Makes the directory path and every missing parent of it.
bool make_folders(const std::string& path, std::string* why) {
  // Tries each prefix that ends before a slash or at the end: /a/b gives /a, then /a/b. Starting
  // at 1 skips the root.
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    std::string level = path.substr(0, end);
    // A doubled or trailing slash gives a level such as /a/, already handled as /a.
    if (level.back() == '/') continue;
    if (mkdir(level.c_str(), 0700) == 0) continue;
    // Saved first, as stat may overwrite errno.
    int err = errno;
    struct stat st {};
    // EEXIST also comes for a plain file; stat follows links, so a link to a folder passes.
    if (err == EEXIST && stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    *why = level + ": " + std::strerror(err == EEXIST ? ENOTDIR : err);
    return false;
  }
  return true;
}

}  // namespace

std::string data_folder_path() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  if (absolute(data_home)) return std::string(data_home) + "/" + folder_name;
  std::string home = home_folder();
  if (home.empty()) return "";
  // A home of "/" must not give a path that begins with two slashes.
  if (home.back() != '/') home += '/';
  return home + ".local/share/" + folder_name;
}

bool enter_data_folder(const std::string& path, std::string* why) {
  if (path.empty()) {
    *why = "no home folder (HOME is not set)";
    return false;
  }
  if (!make_folders(path, why)) return false;
  if (chdir(path.c_str()) != 0) {
    *why = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
