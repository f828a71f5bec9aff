// The settings a lab's administrator makes once for every player of a
// machine: where the class's Hall of Fame lives, so that no desktop
// shortcut needs editing. A settings file holds `key=value` lines (`#` or
// `;` start a comment, `[section]` lines are ignored); the one key is
// `scores`, the score file, relative to the settings file's folder.
#pragma once

#include <string>

// The score file the first settings file found names, or "" when none
// does. Looked for, in this order: on Linux /etc/gulpniks.conf, then
// gulpniks/gulpniks.conf in each folder of XDG_CONFIG_DIRS (/etc/xdg when
// unset); on Windows gulpniks.ini beside the program, then
// %ProgramData%\Gulpniks\gulpniks.ini. A line it cannot use is said on
// standard error (the file and line named) and skipped.
std::string system_scores_setting();
