/*
 * Finds the score file that a machine-wide settings file names. settings_files lists the
 * candidates in order of precedence, system_scores_setting reads each one that opens, and
 * scores_of parses its text. The first file to yield a nonempty scores value ends the search, so
 * bad lines in later files go unreported. A file that does not open or has no usable scores line
 * passes the turn to the next.
 */
#include "system_settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>

#include "os/windows/wide.h"
#endif

namespace {

// A settings file is a few lines; anything larger is no settings file.
constexpr std::streamsize longest_file = 65536;

#ifdef _WIN32
constexpr char separators[] = "\\/";
// C:\..., \\server\share\..., \...
bool absolute(const std::string& p) {
  return (p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/')) || p[0] == '\\' ||
         p[0] == '/';
}
#else
constexpr char separators[] = "/";
bool absolute(const std::string& p) { return p[0] == '/'; }
#endif

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Changes ASCII letters only, whatever the locale: "Scores" matches "scores", and the bytes of
// other UTF-8 characters stay as they are.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

#ifdef _WIN32
std::string program_folder() {
  std::wstring path(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // When the buffer is too small the call returns the buffer's size, so n == path.size() means a
  // cut-off path.
  if (n == 0 || n >= path.size()) return "";
  path.resize(n);
  return to_utf8(folder_of(path));
}

std::string program_data() {
  wchar_t* known = nullptr;
  std::string path;
  if (SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &known) == S_OK)
    path = to_utf8(std::wstring(known) + L"\\Gulpniks");
  // Freed on failure too; CoTaskMemFree accepts null.
  CoTaskMemFree(known);
  return path;
}

std::vector<std::string> settings_files() {
  std::vector<std::string> files;
  std::string beside = program_folder();
  if (!beside.empty()) files.push_back(beside + "\\gulpniks.ini");
  std::string data = program_data();
  if (!data.empty()) files.push_back(data + "\\gulpniks.ini");
  return files;
}
#else
std::vector<std::string> settings_files() {
  std::vector<std::string> files = {"/etc/gulpniks.conf"};
  const char* dirs = std::getenv("XDG_CONFIG_DIRS");
  // A variable that is set but empty counts as unset.
  std::string list = dirs != nullptr && *dirs != '\0' ? dirs : "/etc/xdg";
  std::stringstream in(list);
  std::string dir;
  // Only absolute folders count, as XDG asks.
  while (std::getline(in, dir, ':'))
    if (!dir.empty() && dir[0] == '/') files.push_back(dir + "/gulpniks/gulpniks.conf");
  return files;
}
#endif

// The scores setting of one file's text ("" when it has none).
std::string scores_of(const std::string& file, const std::string& text) {
  std::stringstream in(text);
  std::string line, scores;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A UTF-8 byte order mark at the start would otherwise become part of the first key.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    line = trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
    size_t eq = line.find('=');
    std::string key = eq == std::string::npos ? "" : lower(trim(line.substr(0, eq)));
    std::string value = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
    if (key == "scores" && !value.empty()) {
      // A later scores line in the same file replaces an earlier one.
      scores = value;
      continue;
    }
    std::fprintf(stderr, "gulpniks: %s: line %d: %s (ignored)\n", file.c_str(), number,
                 key == "scores" ? "scores= needs a file name"
                 : key.empty()   ? "not a setting (key=value)"
                                 : ("unknown setting \"" + key + "\"").c_str());
  }
  if (scores.empty() || absolute(scores)) return scores;
  size_t slash = file.find_last_of(separators);
  // In /etc/gulpniks.conf, scores=class.dat gives /etc/class.dat. Were there no separator in file,
  // npos + 1 would wrap to 0 and the name would stay as written.
  return file.substr(0, slash + 1) + scores;
}

}  // namespace

std::string system_scores_setting() {
  for (const std::string& file : settings_files()) {
#ifdef _WIN32
    std::ifstream in(std::filesystem::path(to_wide(file)), std::ios::binary);
#else
    std::ifstream in(file, std::ios::binary);
#endif
    if (!in) continue;
    std::string text;
    text.resize(static_cast<size_t>(longest_file));
    in.read(text.data(), longest_file);
    // Reading a file shorter than the buffer sets the stream's fail state, but gcount still tells
    // how many bytes came. Without this cut the text would end in a run of zero bytes.
    text.resize(static_cast<size_t>(in.gcount()));
    std::string scores = scores_of(file, text);
    if (!scores.empty()) return scores;
  }
  return "";
}
