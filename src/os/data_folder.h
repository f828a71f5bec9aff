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

// Removes the folders that enter_data_folder made in this run, deepest
// first, while they are still empty: a run refused before it starts (a bad
// script) leaves nothing behind.
void leave_new_data_folder();
