/*
 * Converts text between UTF-8 and UTF-16, and works out paths and error messages, through the
 * Windows API. The conversions and full_path call the API twice: once for the size, then to fill a
 * string of that size. When they fail they return an empty string, while win_reason falls back to
 * the error's number.
 */
#include "os/windows/wide.h"

#include <windows.h>

#include <climits>

std::wstring to_wide(const std::string& utf8) {
  // The API takes the length as an int and treats a length of 0 as an error.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                              static_cast<int>(utf8.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      out.data(), n);
  return out;
}

std::string to_utf8(const std::wstring& wide) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(),
                              static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), static_cast<int>(wide.size()),
                      out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring full_path(const std::wstring& name) {
  if (name.empty()) return {};
  DWORD n = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring out(n, L'\0');
  DWORD got = GetFullPathNameW(name.c_str(), n, out.data(), nullptr);
  // On success got leaves out the final null that n counts: for C:\a, n is 5 and got 4. A got of n
  // or more means the path outgrew the buffer, as when the current folder changed between the
  // calls.
  if (got == 0 || got >= n) return {};
  out.resize(got);
  return out;
}

std::wstring folder_of(const std::wstring& path) {
  std::wstring::size_type cut = path.find_last_of(L"\\/");
  if (cut == std::wstring::npos) return L".";
  // The root of a drive keeps its separator: C:\ is a folder, C: is not.
  if (cut == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, cut);
}

std::string win_reason(unsigned long error) {
  wchar_t* text = nullptr;
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring w = n > 0 && text != nullptr ? std::wstring(text, n) : std::wstring();
  // FormatMessageW allocated this buffer itself; w already holds a copy of the text.
  if (text != nullptr) LocalFree(text);
  while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.')) w.pop_back();
  std::string s = to_utf8(w);
  return s.empty() ? "error " + std::to_string(error) : s;
}
