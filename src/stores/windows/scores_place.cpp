#include "stores/windows/scores_place.h"

#include <windows.h>

#include "os/windows/wide.h"
#include "stores/windows/win_fs.h"

namespace {

constexpr wchar_t score_name[] = L"hiscores.dat";
// Longer paths than this are refused rather than cut.
constexpr DWORD longest_path = 32768;

std::wstring program_folder() {
  std::wstring path(longest_path, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, path.data(), longest_path);
  if (n == 0 || n >= longest_path) return {};
  path.resize(n);
  return folder_of(path);
}

// The long form of a full path (the temporary folder may be named in 8.3
// short names), or the path itself where it has none.
std::wstring long_path(const std::wstring& path) {
  DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
  if (n == 0) return path;
  std::wstring out(n, L'\0');
  DWORD got = GetLongPathNameW(path.c_str(), out.data(), n);
  if (got == 0 || got >= n) return path;
  out.resize(got);
  return out;
}

}  // namespace

bool win_path_inside(const std::wstring& path, std::wstring folder) {
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  if (folder.empty() || path.size() < folder.size()) return false;
  if (CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                           static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
    return false;
  return path.size() == folder.size() || path[folder.size()] == L'\\' ||
         path[folder.size()] == L'/';
}

bool program_in_temp_folder() {
  std::wstring folder = program_folder();
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  if (folder.empty() || n == 0 || n > MAX_PATH) return false;
  return win_path_inside(long_path(folder), long_path(std::wstring(temp, n)));
}

std::string scores_beside_program(bool probe) {
  std::wstring folder = program_folder();
  if (folder.empty()) return "";
  std::wstring file = folder + L"\\" + score_name;
  // A run that only reads makes no file to find out.
  if (!probe)
    return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES ? to_utf8(file) : "";
  // A score file there that can be written is used, whatever the folder.
  win_store::win_opened f = win_store::open_score_file(file, true);
  if (f.writable) return to_utf8(file);
  unsigned long err = 0;
  return win_store::folder_takes_new_file(folder, &err) ? to_utf8(file) : "";
}
