// The player's data folder on Windows: %APPDATA%\Gulpniks (the roaming
// application data, which follows a pupil's account between the computers
// of a school's network), found from the known folder, made and entered.
#include "os/data_folder.h"

#include <shlobj.h>
#include <windows.h>

#include "os/windows/wide.h"

namespace {

constexpr wchar_t folder_name[] = L"Gulpniks";
// The folder this run made ("" when it was there already).
std::wstring made;

}  // namespace

std::string data_folder_path() {
  wchar_t* roaming = nullptr;
  std::wstring path;
  if (SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming) == S_OK)
    path = std::wstring(roaming) + L"\\" + folder_name;
  CoTaskMemFree(roaming);
  return to_utf8(path);
}

bool enter_data_folder(const std::string& path, std::string* why) {
  if (path.empty()) {
    *why = "no application data folder (APPDATA) for this user";
    return false;
  }
  std::wstring wide = to_wide(path);
  if (CreateDirectoryW(wide.c_str(), nullptr)) {
    made = wide;
  } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
    *why = path + ": " + win_reason(GetLastError());
    return false;
  }
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    *why = path + ": not a folder";
    return false;
  }
  if (!SetCurrentDirectoryW(wide.c_str())) {
    *why = path + ": " + win_reason(GetLastError());
    return false;
  }
  return true;
}

void leave_new_data_folder() {
  if (made.empty()) return;
  // Windows removes no folder that is some program's current one.
  SetCurrentDirectoryW(folder_of(made).c_str());
  RemoveDirectoryW(made.c_str());
  made.clear();
}
