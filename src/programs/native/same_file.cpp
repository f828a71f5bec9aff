#include "same_file.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// As many links in a row as the kernel follows before it gives up (ELOOP).
constexpr int max_links = 40;

// The path made canonical as far as it exists; as written, without dot
// segments, where that fails.
fs::path canonical_as_far_as_it_goes(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Where writing to path would land: each link it names followed, whether
// or not its target exists.
fs::path landing(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  for (int hop = 0; hop < max_links; ++hop) {
    fs::path folder = canonical_as_far_as_it_goes(p.parent_path());
    p = folder / p.filename();
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : folder / target;
  }
  return canonical_as_far_as_it_goes(p);
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return landing(a) == landing(b);
}
