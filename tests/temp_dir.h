// A fresh temporary directory, removed with everything in it at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

struct temp_dir {
  std::filesystem::path path;
  temp_dir() {
    // mkdtemp replaces the X's in place, so it needs a writable string that then holds the real
    // name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "gulpniks-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~temp_dir() {
    // With an error code these calls report failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    // A test may have made the folder read-only, which would block removing its contents.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, before the caller goes on.
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};
