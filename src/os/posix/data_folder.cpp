// The player's data folder: found from the XDG variables, made and entered.
#include "os/data_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char folder_name[] = "gulpniks";

bool absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string home_folder() {
  const char* home = std::getenv("HOME");
  if (absolute(home)) return home;
  const passwd* pw = getpwuid(getuid());
  if (pw != nullptr && absolute(pw->pw_dir)) return pw->pw_dir;
  return "";
}

// Why the level of the path that exists cannot hold the folder, "" when it
// can: a link is followed, and one whose target is missing says so.
std::string unusable_level(const std::string& level) {
  struct stat st = {};
  if (stat(level.c_str(), &st) == 0)
    return S_ISDIR(st.st_mode) ? "" : level + ": " + std::strerror(ENOTDIR);
  int err = errno;
  char target[4096];
  ssize_t n = readlink(level.c_str(), target, sizeof target - 1);
  if (err == ENOENT && n >= 0)
    return level + ": a symbolic link to " + std::string(target, static_cast<size_t>(n)) +
           ", which does not exist";
  return level + ": " + std::strerror(err);
}

// Checks the whole path before anything is made: the levels that exist are
// folders (or links to folders), and the names still to make fit the file
// system. "" when it can be made, else why not.
std::string unusable_path(const std::string& path) {
  if (path.size() >= PATH_MAX)
    return path.substr(0, 40) + "...: " + std::strerror(ENAMETOOLONG) + " (" +
           std::to_string(path.size()) + " bytes, the system takes " +
           std::to_string(PATH_MAX - 1) + ")";
  std::string existing = "/";
  long name_max = -1;  // once a level is missing: the longest name the folder above takes
  for (size_t start = 1; start <= path.size();) {
    size_t end = std::min(path.find('/', start), path.size());
    std::string name = path.substr(start, end - start);
    std::string level = path.substr(0, end);
    start = end + 1;
    if (name.empty()) continue;
    if (name_max < 0) {
      struct stat st = {};
      if (lstat(level.c_str(), &st) == 0) {
        std::string why = unusable_level(level);
        if (!why.empty()) return why;
        existing = level;
        continue;
      }
      if (errno != ENOENT) return level + ": " + std::strerror(errno);
      name_max = std::max(0L, pathconf(existing.c_str(), _PC_NAME_MAX));
    }
    if (name_max > 0 && name.size() > static_cast<size_t>(name_max))
      return level + ": " + std::strerror(ENAMETOOLONG) + " (a name of " +
             std::to_string(name.size()) + " bytes, the file system takes " +
             std::to_string(name_max) + ")";
  }
  return "";
}

// The folders this run made, outermost first.
std::vector<std::string> made;

// Makes the directory path and every missing parent of it, once the whole
// path is known to be usable, so that a path that fails leaves nothing made.
bool make_folders(const std::string& path, std::string* why) {
  *why = unusable_path(path);
  if (!why->empty()) return false;
  for (size_t end = 1; end <= path.size(); ++end) {
    if (end < path.size() && path[end] != '/') continue;
    std::string level = path.substr(0, end);
    if (level.back() == '/') continue;
    if (mkdir(level.c_str(), 0700) == 0) {
      made.push_back(level);
      continue;
    }
    int err = errno;
    if (err == EEXIST && unusable_level(level).empty()) continue;
    *why = err == EEXIST ? unusable_level(level) : level + ": " + std::strerror(err);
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
  if (home.back() != '/') home += '/';
  return home + ".local/share/" + folder_name;
}

void leave_new_data_folder() {
  if (made.empty()) return;
  if (chdir("/") != 0) return;
  for (auto level = made.rbegin(); level != made.rend(); ++level)
    if (rmdir(level->c_str()) != 0) break;
  made.clear();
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
