#include "platform/windows/scores_place.h"

#include <windows.h>

#include "platform/win_store/win_fs.h"
#include "platform/windows/wide.h"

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

}  // namespace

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
