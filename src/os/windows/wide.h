// The program's own text is UTF-8; Windows' file names are UTF-16. These
// turn one into the other, and name files by their full paths.
#pragma once

#include <string>

// An empty string for text that is no valid UTF-8 (or UTF-16).
std::wstring to_wide(const std::string& utf8);
std::string to_utf8(const std::wstring& wide);

// The full path of a relative or absolute name, as the file calls need it
// (ReplaceFileW refuses relative names); empty when there is none.
std::wstring full_path(const std::wstring& name);
// The folder part of a full path, without its last separator.
std::wstring folder_of(const std::wstring& path);
// The message Windows has for an error code, in UTF-8, without the final
// line break.
std::string win_reason(unsigned long error);
