// The player's data folder, where a game started from the desktop's menu
// keeps its score file instead of whatever directory the menu starts it in.
#pragma once

#include <string>

// $XDG_DATA_HOME/gulpniks when XDG_DATA_HOME is an absolute path (a relative
// one is ignored, as XDG asks), else <home>/.local/share/gulpniks, the home
// from HOME or else the password database; "" when there is no home at all.
std::string data_folder_path();

// Makes the folder where it is missing (each missing level with mode 0700;
// levels that exist keep their mode) and changes into it. false, with the
// reason in *why, when that cannot be done; the whole path is checked first
// (existing levels are folders, names fit), so a path that cannot be used
// leaves nothing made.
bool enter_data_folder(const std::string& path, std::string* why);
