// Whether two paths name one file, for a file that may not exist yet.
#pragma once

#include <string>

// True when a and b name one file: the same existing file (hard links
// too), or the same place once every link is followed, dangling links
// and links to links included, so that writing one would write the other.
bool same_file(const std::string& a, const std::string& b);
