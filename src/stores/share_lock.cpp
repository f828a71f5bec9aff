#include "stores/share_lock.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace score_save {

namespace {

const std::string lock_suffix = ".lock";

std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// FNV-1a: the aside name of a text that names no token (cut short by a kill).
uint64_t text_hash(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

std::string format_lock(const std::string& owner, uint64_t token, uint64_t beat) {
  return "gulpniks-lock " + owner + " token " + hex(token) + " beat " + std::to_string(beat);
}

lock_text parse_lock(const std::string& text) {
  lock_text t;
  const std::string mark = "gulpniks-lock ";
  std::string::size_type token_at = text.rfind(" token ");
  std::string::size_type beat_at = text.rfind(" beat ");
  if (text.rfind(mark, 0) != 0 || token_at == std::string::npos || beat_at == std::string::npos ||
      beat_at < token_at || token_at < mark.size())
    return t;
  t.owner = text.substr(mark.size(), token_at - mark.size());
  std::string token = text.substr(token_at + 7, beat_at - token_at - 7);
  std::string beat = text.substr(beat_at + 6);
  char* end = nullptr;
  t.token = std::strtoull(token.c_str(), &end, 16);
  bool token_ok = !token.empty() && end != nullptr && *end == '\0';
  t.beat = std::strtoull(beat.c_str(), &end, 10);
  bool beat_ok = !beat.empty() && end != nullptr && *end == '\0';
  t.whole = token_ok && beat_ok && !t.owner.empty();
  return t;
}

std::string owner_words(const std::string& owner) {
  std::istringstream in(owner);
  std::string word, host, pid;
  while (in >> word) {
    if (word == "host") in >> host;
    if (word == "pid") in >> pid;
  }
  if (host.empty() || pid.empty()) return "a game that left no name";
  return host + ", program " + pid;
}

share_lock::share_lock(score_fs& fs, std::string target) : fs_(fs), target_(std::move(target)) {}

share_lock::~share_lock() { release(); }

fs_status share_lock::try_take() {
  broke_.clear();
  // Twice at most: once more right after breaking a stale lock.
  for (int round = 0; round < 2; ++round) {
    uint64_t token = fs_.random_token();
    fs_status st = fs_.make_lock(target_, format_lock(fs_.owner(), token, 0));
    if (st.ok()) {
      failing_ = false;
      taken_ = true;
      token_ = token;
      beat_ = 0;
      beat_at_ = fs_.now_ms();
      seen_any_ = false;
      return st;
    }
    if (st.kind != fs_kind::exists) return passing(st);
    std::string text;
    st = fs_.read_lock(target_, lock_suffix, &text);
    if (st.kind == fs_kind::missing) return {fs_kind::busy, 0};  // let go just now
    if (!st.ok()) return passing(st);
    failing_ = false;
    int64_t now = fs_.now_ms();
    if (!seen_any_ || text != seen_) {
      seen_ = text;
      seen_at_ = now;
      seen_any_ = true;
    }
    lock_text held = parse_lock(text);
    holder_ = held.whole ? owner_words(held.owner) : "";
    bool stale = (held.whole && fs_.owner_gone(held.owner)) || now - seen_at_ >= lock_lease_ms;
    if (!stale) return {fs_kind::busy, 0};
    st = break_stale(text);
    if (!st.ok()) return st;
    broke_ = holder_.empty() ? "a game that left no name" : holder_;
  }
  return {fs_kind::busy, 0};
}

fs_status share_lock::passing(fs_status st) {
  // What this user or this folder never allows, said at once.
  if (st.kind == fs_kind::denied || st.kind == fs_kind::no_room ||
      st.kind == fs_kind::not_regular || st.kind == fs_kind::link_refused ||
      st.kind == fs_kind::missing)
    return st;
  // A share answers oddly for a moment about a name another client has
  // just removed (still open there): busy, unless it goes on.
  int64_t now = fs_.now_ms();
  if (!failing_) {
    failing_ = true;
    failing_at_ = now;
  }
  if (now - failing_at_ >= lock_fault_ms) return st;
  return {fs_kind::busy, 0};
}

fs_status share_lock::break_stale(const std::string& text) {
  lock_text held = parse_lock(text);
  std::string aside = lock_suffix + ".broken-" + hex(held.whole ? held.token : text_hash(text));
  fs_status st = fs_.move_lock(target_, lock_suffix, aside);
  // Another breaker got there first, or its holder let it go: look again.
  if (st.kind == fs_kind::exists || st.kind == fs_kind::missing) return {fs_kind::busy, 0};
  if (!st.ok()) return st;
  std::string moved;
  fs_.read_lock(target_, aside, &moved);
  seen_any_ = false;
  if (moved != text) {
    // A lock taken since the look: back to its place (where that is taken
    // by now, its holder finds its lock gone before it writes).
    if (!fs_.move_lock(target_, aside, lock_suffix).ok()) fs_.remove_lock(target_, aside);
    return {fs_kind::busy, 0};
  }
  fs_.remove_lock(target_, aside);
  return {};
}

bool share_lock::still_held() {
  if (!taken_) return false;
  std::string text;
  if (!fs_.read_lock(target_, lock_suffix, &text).ok()) return false;
  lock_text now = parse_lock(text);
  if (!now.whole || now.token != token_) return false;
  if (fs_.now_ms() - beat_at_ >= lock_beat_ms) {
    if (fs_.relabel_lock(target_, text, format_lock(fs_.owner(), token_, beat_ + 1)).ok()) ++beat_;
    beat_at_ = fs_.now_ms();
  }
  return true;
}

void share_lock::release() {
  if (!taken_) return;
  taken_ = false;
  std::string text;
  if (!fs_.read_lock(target_, lock_suffix, &text).ok()) return;
  lock_text now = parse_lock(text);
  if (!now.whole || now.token != token_) return;
  // Renamed away first: the name is free at once, even where another
  // client still has the file open and its removal waits for that.
  std::string gone = lock_suffix + ".gone-" + hex(token_);
  if (fs_.move_lock(target_, lock_suffix, gone).ok())
    fs_.remove_lock(target_, gone);
  else
    fs_.remove_lock(target_, lock_suffix);
}

int64_t share_lock::stale_in_ms() const {
  if (!seen_any_) return lock_lease_ms;
  int64_t left = lock_lease_ms - (fs_.now_ms() - seen_at_);
  return left > 0 ? left : 0;
}

}  // namespace score_save
