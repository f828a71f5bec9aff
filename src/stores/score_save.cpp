#include "stores/score_save.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace score_save {

namespace {

// Other games changing the file again and again, or a share losing it.
constexpr int max_attempts = 40;
constexpr int again_pause_ms = 25;
constexpr int lock_poll_ms = 20;
constexpr int lock_file_poll_ms = 40;
// A file found missing on a network share is looked for again this often,
// this far apart, before it counts as missing: a client renaming a new file
// over it leaves a moment without one.
constexpr int missing_checks = 2;
constexpr int missing_pause_ms = 25;
// A read that met a save under way is tried again this often.
constexpr int read_tries = 40;

constexpr uint8_t copy_mark[8] = {'G', 'U', 'L', 'P', 'C', 'O', 'P', 'Y'};

void put32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return v;
}

// FNV-1a over the length and the bytes.
uint32_t checksum(const uint8_t* data, size_t n) {
  uint32_t h = 2166136261u;
  auto add = [&h](uint8_t b) { h = (h ^ b) * 16777619u; };
  for (int i = 0; i < 4; ++i) add(static_cast<uint8_t>(n >> (8 * i)));
  for (size_t i = 0; i < n; ++i) add(data[i]);
  return h;
}

}  // namespace

size_t frame_copy(const uint8_t* data, size_t n, uint8_t* out, size_t out_cap) {
  if (out_cap < copy_header + n) return 0;
  std::memcpy(out, copy_mark, sizeof copy_mark);
  put32(out + 8, static_cast<uint32_t>(n));
  put32(out + 12, checksum(data, n));
  std::memcpy(out + copy_header, data, n);
  return copy_header + n;
}

size_t unframe_copy(const uint8_t* copy, size_t copy_size, const uint8_t** data) {
  if (copy_size <= copy_header || std::memcmp(copy, copy_mark, sizeof copy_mark) != 0) return 0;
  size_t n = get32(copy + 8);
  if (n != copy_size - copy_header || checksum(copy + copy_header, n) != get32(copy + 12)) return 0;
  *data = copy + copy_header;
  return n;
}

}  // namespace score_save

using namespace score_save;

file_score_store::file_score_store(score_fs& fs, store_config config)
    : fs_(fs), config_(std::move(config)) {}

file_score_store::outcome file_score_store::again(fs_status why) {
  last_again_ = fs_.describe(why);
  return outcome::again;
}

file_score_store::outcome file_score_store::failed(const std::string& why) {
  std::fprintf(stderr, "gulpniks: cannot save %s: %s\n", config_.path.c_str(), why.c_str());
  return outcome::failed;
}

bool file_score_store::still_missing(const std::string& target) {
  // On a local disk every save swaps the file in one step or writes it in
  // place: a file missing is missing, and a first start shows no pause.
  if (!fs_.on_network(target)) return true;
  for (int i = 0; i < missing_checks; ++i) {
    fs_.sleep_ms(missing_pause_ms);
    fs_status st;
    std::unique_ptr<fs_file> f = fs_.open(target, false, &st);
    if (st.kind != fs_kind::missing) return false;
  }
  return true;
}

file_score_store::read_result file_score_store::load_once(uint8_t* data, size_t cap, size_t* size,
                                                          std::string* why) {
  *size = 0;
  std::string target;
  fs_status st = fs_.resolve(config_.path, &target);
  if (!st.ok()) {
    *why = fs_.describe(st);
    return read_result::unusable;
  }
  std::unique_ptr<fs_file> f = fs_.open(target, false, &st);
  if (st.kind == fs_kind::missing)
    return still_missing(target) ? read_result::missing : read_result::again;
  if (st.kind == fs_kind::stale) return read_result::again;
  if (!f) {
    *why = fs_.describe(st);
    return read_result::unusable;
  }
  st = f->read(data, cap, size);
  if (st.kind == fs_kind::stale) return read_result::again;
  if (!st.ok()) {
    *size = 0;
    *why = fs_.describe(st);
    return read_result::unusable;
  }
  // A write in place under way, or cut short by a kill: its copy is whole.
  std::vector<uint8_t> copy(copy_header + cap + 1);
  size_t copy_size = 0;
  const uint8_t* bytes = nullptr;
  if (fs_.read_copy(target, copy.data(), copy.size(), &copy_size).ok()) {
    size_t n = unframe_copy(copy.data(), copy_size, &bytes);
    if (n > 0 && n <= cap) {
      std::memcpy(data, bytes, n);
      *size = n;
      return read_result::read;
    }
  }
  // Read twice: the same bytes both times are no write in the middle.
  std::vector<uint8_t> again(cap);
  size_t again_size = 0;
  if (!f->read(again.data(), cap, &again_size).ok()) return read_result::again;
  if (again_size != *size || !std::equal(data, data + *size, again.begin()))
    return read_result::again;
  return read_result::read;
}

score_status file_score_store::load(uint8_t* data, size_t cap, size_t* size) {
  std::string why = "it keeps changing";
  for (int i = 0; i < read_tries; ++i) {
    read_result r = load_once(data, cap, size, &why);
    if (r == read_result::read || r == read_result::missing) {
      say_notes_once();
      return r == read_result::read ? score_status::read : score_status::missing;
    }
    if (r == read_result::unusable) break;
    fs_.sleep_ms(again_pause_ms);
  }
  *size = 0;
  std::fprintf(stderr, "gulpniks: cannot read %s: %s; the scores will not be saved\n",
               config_.path.c_str(), why.c_str());
  return score_status::unusable;
}

void file_score_store::make_writable() {
  if (config_.read_only) return;
  std::string target;
  if (fs_.resolve(config_.path, &target).ok()) fs_.make_writable(target);
}

// A save needs a folder that takes a new file, or a file it can write in
// place; the first found missing is said, once.
void file_score_store::say_notes_once() {
  if (notes_said_ || config_.read_only) return;
  notes_said_ = true;
  std::string target;
  if (!fs_.resolve(config_.path, &target).ok()) return;
  std::string note = fs_.lock_note(target);
  if (!note.empty()) std::fprintf(stderr, "gulpniks: %s: %s\n", config_.path.c_str(), note.c_str());
  fs_status st;
  std::unique_ptr<fs_file> f = fs_.open(target, true, &st);
  if (f && f->writable()) return;
  const char* path = config_.path.c_str();
  if (f && fs_.way(*f, target) == save_way::in_place) {
    // Only a write in place would do, and this user may not write it.
    std::fprintf(stderr,
                 "gulpniks: %s cannot be saved: this user may not write it, and no new file "
                 "can take its place (%s)\n",
                 path, fs_.describe(fs_status{fs_kind::denied, 0}).c_str());
    return;
  }
  fs_status folder = fs_.folder_takes_files(target);
  if (folder.ok()) return;
  std::string dir = fs_.folder_name(target);
  if (f)
    std::fprintf(stderr,
                 "gulpniks: %s cannot be saved: neither it nor its folder %s can be written (%s)\n",
                 path, dir.c_str(), fs_.describe(folder).c_str());
  else
    std::fprintf(stderr, "gulpniks: %s cannot be saved: its folder %s: %s\n", path, dir.c_str(),
                 fs_.describe(folder).c_str());
}

void file_score_store::say_once(const std::string& key, const std::string& line) {
  if (!said_.insert(key).second) return;
  std::fprintf(stderr, "gulpniks: %s: %s\n", config_.path.c_str(), line.c_str());
}

fs_status file_score_store::wait_until_free(int limit_ms, int pause_ms,
                                            const std::function<fs_status()>& take,
                                            const std::function<std::string()>& why) {
  int64_t limit = limit_ms;
  int64_t start = fs_.now_ms();
  bool said = false;
  // A request to close that came before this wait is the one that began the
  // save at quit, which waits as any save does; one that comes during a
  // wait ends it soon, and the waits after it too.
  bool closed_before = closing() && !close_cut_;
  // Once a close has cut a wait short, the saves after it try once.
  if (close_cut_) limit = 0;
  for (;;) {
    fs_status st = take();
    if (st.kind != fs_kind::busy) return st;
    int64_t waited = fs_.now_ms() - start;
    if (!closed_before && closing() && limit > waited + close_lock_wait_ms) {
      close_cut_ = true;
      limit = waited + close_lock_wait_ms;
    }
    if (waited >= limit) return st;
    if (waited >= show_wait_ms && !said) {
      said = true;
      std::fprintf(stderr, "gulpniks: waiting for %s: %s\n", config_.path.c_str(), why().c_str());
    }
    fs_.sleep_ms(pause_ms);
  }
}

// The share lock first where the share needs one, then the byte lock.
file_score_store::outcome file_score_store::take_locks(const std::string& target, fs_file& f,
                                                       share_lock& lock_file) {
  bool lock_file_needed = fs_.needs_lock_file(target);
  // A share lock's lease fits in the share's wait, wherever the file is.
  int limit =
      lock_file_needed || fs_.on_network(target) ? network_lock_wait_ms : local_lock_wait_ms;
  const char* closing_why =
      "the program was asked to close while another game held it locked; this game's new "
      "names are not saved";
  if (fs_.needs_lock_file(target)) {
    // Each try is a request to the server: not too often, and not in step with the others.
    fs_status st = wait_until_free(
        limit, lock_file_poll_ms + static_cast<int>(fs_.random_token() % lock_file_poll_ms),
        [&] { return lock_file.try_take(); },
        [&] {
          std::string who = lock_file.holder().empty() ? "another game" : lock_file.holder();
          return "its share lock is held by " + who + "; it counts as stopped in " +
                 std::to_string((lock_file.stale_in_ms() + 999) / 1000) + " s if it stays so";
        });
    if (st.kind == fs_kind::busy) {
      if (close_cut_) return failed(closing_why);
      return failed(
          "its share lock stayed held by " +
          (lock_file.holder().empty() ? std::string("another game") : lock_file.holder()) +
          " too long");
    }
    if (st.kind == fs_kind::stale) return again(st);
    // A folder that takes no new file, a full disk: the byte lock alone.
    if (st.kind == fs_kind::denied || st.kind == fs_kind::no_room)
      say_once("share lock", "cannot make its share lock (" + fs_.describe(st) +
                                 "); saving under its byte lock alone");
    else if (!st.ok())
      return failed("cannot make its share lock (" + fs_.describe(st) + ")");
    if (!lock_file.broke().empty())
      say_once("broke " + lock_file.broke(),
               "took over the lock of " + lock_file.broke() + ", which stopped while saving");
  }
  int byte_limit = lock_file.taken() ? kept_byte_lock_ms : limit;
  fs_status st = wait_until_free(
      byte_limit, lock_poll_ms, [&] { return f.try_lock(); },
      [] { return std::string("other games are saving it"); });
  if (st.kind == fs_kind::busy && lock_file.taken()) {
    // Held by no game that keeps the share lock's rule: a handle the server
    // kept open for a game killed while saving.
    say_once("kept byte lock",
             "its byte lock is held by a handle the share kept open for a stopped game; saving "
             "under its share lock");
    return outcome::done;
  }
  if (st.kind == fs_kind::busy) {
    if (close_cut_) return failed(closing_why);
    return failed("other games kept it locked too long");
  }
  if (st.kind == fs_kind::stale) return again(st);
  if (!st.ok() && !unlocked_said_) {
    // No locks here: saving unlocked beats not saving at all.
    unlocked_said_ = true;
    std::fprintf(stderr, "gulpniks: %s cannot be locked (%s); saving it without the lock\n",
                 config_.path.c_str(), fs_.describe(st).c_str());
  }
  return outcome::done;
}

size_t file_score_store::repair(const std::string& target, fs_file& f, size_t cap, uint8_t* old) {
  std::vector<uint8_t> copy(copy_header + cap + 1);
  size_t copy_size = 0;
  if (!fs_.read_copy(target, copy.data(), copy.size(), &copy_size).ok() || copy_size == 0) return 0;
  const uint8_t* bytes = nullptr;
  size_t n = unframe_copy(copy.data(), copy_size, &bytes);
  // A copy cut short: the file was not yet touched by its save.
  if (n == 0 || n > cap) {
    fs_.clear_copy(target);
    return 0;
  }
  if (f.writable() && f.write_over(bytes, n).ok()) {
    fs_.clear_copy(target);
    return 0;
  }
  // The file may be torn: the copy's tables are the ones this save builds on.
  std::memcpy(old, bytes, n);
  return n;
}

file_score_store::outcome file_score_store::save_first(const std::string& target, size_t cap,
                                                       score_update update, uint8_t* old,
                                                       uint8_t* out) {
  if (!still_missing(target)) return outcome::again;
  size_t n = update(score_status::missing, old, 0, out);
  (void)cap;
  if (n == 0) return outcome::done;
  fs_status st = fs_.put_new(target, nullptr, out, n);
  if (st.kind == fs_kind::exists) return outcome::again;  // another game's file: merge with it
  if (st.kind == fs_kind::stale) return again(st);
  if (!st.ok()) return failed(fs_.describe(st));
  return outcome::done;
}

file_score_store::outcome file_score_store::save_in_place(const std::string& target, fs_file& f,
                                                          const uint8_t* out, size_t n,
                                                          const uint8_t* old, size_t old_size) {
  if (!f.writable()) return failed(fs_.describe(fs_status{fs_kind::denied, 0}));
  std::vector<uint8_t> copy(copy_header + n);
  size_t copy_size = frame_copy(out, n, copy.data(), copy.size());
  // Where no copy can be made (a folder that takes no file), the write goes on without.
  bool copied = false;
  if (fs_.copy_needed(target)) {
    copied = fs_.write_copy(target, copy.data(), copy_size).ok();
    if (!copied) fs_.clear_copy(target);  // what a full disk let it make
  }
  fs_status st = f.write_over(out, n);
  if (st.ok()) {
    if (copied) fs_.clear_copy(target);
    return outcome::done;
  }
  // The old bytes back as far as they go; the copy stays if they do not,
  // so that the next save or read finds the new bytes whole.
  if (f.write_over(old, old_size).ok() && copied) fs_.clear_copy(target);
  return failed(fs_.describe(st));
}

file_score_store::outcome file_score_store::save_once(size_t cap, score_update update, uint8_t* old,
                                                      uint8_t* out) {
  std::string target;
  fs_status st = fs_.resolve(config_.path, &target);
  if (!st.ok()) return failed(fs_.describe(st));
  std::unique_ptr<fs_file> f = fs_.open(target, true, &st);
  if (st.kind == fs_kind::stale) return again(st);
  if (st.kind == fs_kind::missing) return save_first(target, cap, update, old, out);
  if (!f) return failed(fs_.describe(st));
  share_lock lock_file(fs_, target);
  outcome locked = take_locks(target, *f, lock_file);
  if (locked != outcome::done) return locked;
  // Another game broke this game's share lock as stale: start again.
  auto lost_lock = [&] { return lock_file.taken() && !lock_file.still_held(); };
  auto lock_broken = [this] {
    last_again_ = "other games took its share lock as stopped";
    return outcome::again;
  };
  if (lost_lock()) return lock_broken();
  if (f->renamed_away(target)) return outcome::again;
  fs_.remove_stale_temps(target);
  size_t old_size = repair(target, *f, cap, old);
  if (old_size == 0) {
    st = f->read(old, cap, &old_size);
    if (st.kind == fs_kind::stale) return again(st);
    if (!st.ok()) return failed(fs_.describe(st));
  }
  size_t n = update(score_status::read, old, old_size, out);
  if (n == 0) return outcome::done;
  if (lost_lock()) return lock_broken();
  if (fs_.way(*f, target) == save_way::replace) {
    st = fs_.put_new(target, f.get(), out, n);
    if (st.ok()) {
      // A copy the old file could not take is in the new one: it must not
      // outlive it, or readers and the next save would take it for newer.
      fs_.clear_copy(target);
      return outcome::done;
    }
    if (st.kind == fs_kind::stale) return again(st);
    // A folder that takes no new file, a full disk: the old file's place will do.
    if (st.kind != fs_kind::denied && st.kind != fs_kind::no_room) return failed(fs_.describe(st));
  }
  return save_in_place(target, *f, out, n, old, old_size);
}

bool file_score_store::save(size_t cap, score_update update) {
  if (config_.read_only) return true;
  std::vector<uint8_t> old(cap), out(cap);
  last_again_ = "other programs keep changing it";
  for (int attempt = 0; attempt < max_attempts; ++attempt) {
    outcome r = save_once(cap, update, old.data(), out.data());
    if (r != outcome::again) return r == outcome::done;
    fs_.sleep_ms(again_pause_ms);
  }
  failed(last_again_ + ", again and again");
  return false;
}
