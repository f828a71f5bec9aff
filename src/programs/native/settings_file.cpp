/*
 * Keeps one setting, the grade, in a text file placed in the score file's folder. Reading scans at
 * most 100 lines and lets the last valid grade line win. Writing replaces the whole file through a
 * sibling with .new added to its name, which is removed again if a step fails.
 */
#include "settings_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/setup.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* settings_name = "gulpniks-settings.txt";
constexpr const char* grade_word = "grade";

// Paths are UTF-8 on every system the program runs on.
fs::path as_path(const std::string& utf8) {
  // The char8_t string makes the path constructor take the bytes as UTF-8 instead of the system's
  // narrow encoding.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

std::string settings_path_beside(const std::string& scores_path) {
  fs::path beside = as_path(scores_path).parent_path() / settings_name;
  std::u8string text = beside.u8string();
  return {text.begin(), text.end()};
}

std::optional<int8_t> read_settings_grade(const std::string& path) {
  std::ifstream in(as_path(path));
  if (!in) return std::nullopt;
  std::string line;
  std::optional<int8_t> grade;
  int number = 0;
  while (std::getline(in, line) && number < 100) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != grade_word) continue;
    int n = 0;
    std::string rest;
    // The second read must fail: "grade 5" gives 5, while "grade 5 x", "grade 9" and a bare
    // "grade" are reported and leave an earlier valid grade standing.
    if (words >> n && !(words >> rest) && n >= grade_lowest && n <= grade_highest) {
      grade = static_cast<int8_t>(n);
    } else {
      std::fprintf(stderr, "gulpniks: %s:%d: the grade is a number from 3 to 8; ignored\n",
                   path.c_str(), number);
    }
  }
  return grade;
}

bool write_settings_grade(const std::string& path, int8_t grade) {
  fs::path target = as_path(path);
  fs::path fresh = target;
  fresh += ".new";
  {
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    out << "# Gulpniks Tribute's settings on this computer\n"
        << grade_word << ' ' << static_cast<int>(grade) << '\n';
    // Closing flushes the buffer, so a full disk shows in the test below, before the old file is
    // replaced.
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(fresh, ignored);
      std::fprintf(stderr, "gulpniks: cannot keep the grade in %s\n", path.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(fresh, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(fresh, ignored);
    std::fprintf(stderr, "gulpniks: cannot keep the grade in %s: %s\n", path.c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}
