// The save procedure's decisions, on this system's own file-system layer
// (POSIX here, Windows under Wine), with faults put between the two: a file
// that vanishes or goes stale for a moment, a lock held by another game, a
// first save that another game beats, a write cut short or killed halfway.
#include "stores/score_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/score_store.h"
#include "platform/setup.h"
#include "stores/save_layer.h"
#include "stores/share_lock.h"

namespace {

namespace fs = std::filesystem;
using score_save::fs_kind;
using score_save::fs_status;

constexpr size_t cap = 1740;

// A fresh folder under the temporary folder, removed at the end.
struct folder {
  fs::path path;
  folder() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("gulp-save-" + std::to_string(rd()));
    fs::create_directory(path);
  }
  ~folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
  std::string read(const std::string& name) const {
    std::ifstream in(path / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path / name, std::ios::binary);
    out << bytes;
  }
  bool has(const std::string& name) const { return fs::exists(path / name); }
  // A lock folder named name whose entry is text ("": none, as a kill leaves it).
  void plant_lock(const std::string& name, const std::string& text) const {
    fs::remove_all(path / name);
    fs::create_directories(text.empty() ? path / name : path / name / text);
  }
  // The text of the lock folder named name ("" when it has none).
  std::string lock_of(const std::string& name) const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(path / name, ec))
      return e.path().filename().string();
    return "";
  }
};

// Thrown by a fault that stands for the program being killed there.
struct killed {};

// The faults, counted down as the calls meet them.
struct faults {
  int missing_opens = 0;       // opens that find no file
  int stale_opens = 0;         // opens whose handle went stale
  int busy_locks = 0;          // lock tries that find the lock held
  int taken_first = 0;         // first saves that another game beats
  long write_budget = -1;      // bytes a write gets through before it fails (-1: all)
  bool kill_in_write = false;  // the write stops there for good
  bool kill_before_write = false;
  bool read_only_file = false;  // the file opens for reading only
};

class faulty_file : public score_save::fs_file {
 public:
  faulty_file(std::unique_ptr<score_save::fs_file> inner, faults& f)
      : inner_(std::move(inner)), f_(f) {}
  bool writable() const override { return !f_.read_only_file && inner_->writable(); }
  fs_status try_lock() override {
    if (f_.busy_locks > 0) {
      --f_.busy_locks;
      return {fs_kind::busy, 0};
    }
    return inner_->try_lock();
  }
  fs_status read(uint8_t* data, size_t c, size_t* size) override {
    return inner_->read(data, c, size);
  }
  fs_status write_over(const uint8_t* data, size_t n) override {
    if (f_.kill_before_write) throw killed{};
    if (f_.write_budget >= 0 && static_cast<size_t>(f_.write_budget) < n) {
      // The first bytes over the old ones, the rest as they were: torn.
      std::vector<uint8_t> torn(n);
      size_t old = 0;
      inner_->read(torn.data(), n, &old);
      std::memcpy(torn.data(), data, static_cast<size_t>(f_.write_budget));
      inner_->write_over(torn.data(), std::max(old, static_cast<size_t>(f_.write_budget)));
      f_.write_budget = -1;
      if (f_.kill_in_write) throw killed{};
      return {fs_kind::no_room, 0};
    }
    return inner_->write_over(data, n);
  }
  bool renamed_away(const std::string& target) override { return inner_->renamed_away(target); }
  score_save::fs_file* inner() { return inner_.get(); }

 private:
  std::unique_ptr<score_save::fs_file> inner_;
  faults& f_;
};

// This system's layer with the faults in between, and a clock of its own
// so that long lock waits take no time.
class faulty_fs : public score_save::score_fs {
 public:
  faults f;
  score_save::save_way forced_way = score_save::save_way::in_place;
  bool force_way = false;
  int64_t clock_ms = 0;

  fs_status resolve(const std::string& p, std::string* t) override { return real.resolve(p, t); }
  std::unique_ptr<score_save::fs_file> open(const std::string& t, bool w, fs_status* st) override {
    if (f.missing_opens > 0) {
      --f.missing_opens;
      *st = {fs_kind::missing, 0};
      return nullptr;
    }
    if (f.stale_opens > 0) {
      --f.stale_opens;
      *st = {fs_kind::stale, 0};
      return nullptr;
    }
    std::unique_ptr<score_save::fs_file> inner = real.open(t, w, st);
    if (!inner) return nullptr;
    return std::make_unique<faulty_file>(std::move(inner), f);
  }
  score_save::save_way way(score_save::fs_file& file, const std::string& t) override {
    (void)file;
    (void)t;
    return force_way ? forced_way : score_save::save_way::in_place;
  }
  fs_status put_new(const std::string& t, score_save::fs_file* file, const uint8_t* data,
                    size_t n) override {
    if (f.taken_first > 0 && file == nullptr) {
      --f.taken_first;
      // Another game's first save gets there first, with its own bytes.
      real.put_new(t, nullptr, reinterpret_cast<const uint8_t*>(other.data()), other.size());
      return {fs_kind::exists, 0};
    }
    auto* faulty = static_cast<faulty_file*>(file);
    return real.put_new(t, faulty != nullptr ? faulty->inner() : nullptr, data, n);
  }
  void remove_stale_temps(const std::string& t) override { real.remove_stale_temps(t); }
  fs_status write_copy(const std::string& t, const uint8_t* d, size_t n) override {
    ++copies_written;
    return real.write_copy(t, d, n);
  }
  fs_status read_copy(const std::string& t, uint8_t* d, size_t c, size_t* n) override {
    return real.read_copy(t, d, c, n);
  }
  void clear_copy(const std::string& t) override { real.clear_copy(t); }
  bool copy_needed(const std::string& t) override { return !lock_file && real.copy_needed(t); }
  fs_status folder_takes_files(const std::string& t) override { return real.folder_takes_files(t); }
  std::string folder_name(const std::string& t) override { return real.folder_name(t); }
  std::string lock_note(const std::string& t) override { return real.lock_note(t); }
  void make_writable(const std::string& t) override { real.make_writable(t); }
  bool on_network(const std::string& t) override { return network || real.on_network(t); }
  bool needs_lock_file(const std::string& t) override {
    return lock_file || real.needs_lock_file(t);
  }
  fs_status make_lock(const std::string& t, const std::string& x) override {
    if (failing_makes > 0) {
      --failing_makes;
      return {fs_kind::failed, 0};
    }
    return real.make_lock(t, x);
  }
  fs_status read_lock(const std::string& t, const std::string& s, std::string* x) override {
    return real.read_lock(t, s, x);
  }
  fs_status relabel_lock(const std::string& t, const std::string& a,
                         const std::string& b) override {
    return real.relabel_lock(t, a, b);
  }
  fs_status move_lock(const std::string& t, const std::string& a, const std::string& b) override {
    if (before_rename) before_rename();
    return real.move_lock(t, a, b);
  }
  void remove_lock(const std::string& t, const std::string& s) override { real.remove_lock(t, s); }
  std::string owner() override { return real.owner(); }
  bool owner_gone(const std::string& o) override { return real.owner_gone(o); }
  uint64_t random_token() override { return real.random_token(); }
  std::string describe(fs_status st) override { return real.describe(st); }
  void sleep_ms(int ms) override {
    clock_ms += ms;
    if (on_sleep) on_sleep();
  }
  int64_t now_ms() override { return clock_ms; }

  bool network = false;                       // the folder counts as a network share's
  std::string other = std::string(cap, 'o');  // the bytes of the game that gets there first
  bool lock_file = false;                     // as on a share that takes the share lock
  int failing_makes = 0;
  int copies_written = 0;          // share locks the share fails to make
  std::function<void()> on_sleep;  // another program, while this one waits
  std::function<void()> before_rename;

 private:
  score_save::score_fs& real = system_score_fs();
};

// The update under test: the bytes it is given to put, what it saw.
std::string next;
std::vector<score_status> seen;
size_t put_next(score_status now, const uint8_t* data, size_t size, uint8_t* out) {
  seen.push_back(now);
  (void)data;
  (void)size;
  std::memcpy(out, next.data(), next.size());
  return next.size();
}

std::string load(score_save::score_fs& layer, const std::string& path, score_status* status) {
  std::vector<uint8_t> data(cap);
  size_t n = 0;
  *status = file_score_store(layer, {path}).load(data.data(), cap, &n);
  return std::string(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
}

// Standard error while fn runs.
std::string stderr_of(const std::function<void()>& fn) {
  testing::internal::CaptureStderr();
  fn();
  return testing::internal::GetCapturedStderr();
}

const std::string old_bytes(cap, 'a');
const std::string new_bytes(cap, 'b');

TEST(SaveProcedure, DecidesAsTheFileSystemAnswers) {
  const struct {
    const char* what;
    bool file_there;
    std::function<void(faulty_fs&)> make;
    bool saved;
    std::string file_after;  // "" for: as the old file
    std::vector<score_status> updates;
    const char* said;  // in the one line on standard error, or "" for silence
  } cases[] = {
      {"a plain save", true, [](faulty_fs&) {}, true, new_bytes, {score_status::read}, ""},
      {"a first save", false, [](faulty_fs&) {}, true, new_bytes, {score_status::missing}, ""},
      {"a first save that another game beats: merged with its file",
       false,
       [](faulty_fs& l) { l.f.taken_first = 1; },
       true,
       new_bytes,
       {score_status::missing, score_status::read},
       ""},
      {"a file gone for a moment on a share is no first start",
       true,
       [](faulty_fs& l) {
         l.network = true;
         l.f.missing_opens = 1;
       },
       true,
       new_bytes,
       {score_status::read},
       ""},
      {"a stale handle is opened again",
       true,
       [](faulty_fs& l) { l.f.stale_opens = 3; },
       true,
       new_bytes,
       {score_status::read},
       ""},
      {"a lock held for a while is waited for, and said",
       true,
       [](faulty_fs& l) { l.f.busy_locks = 200; },
       true,
       new_bytes,
       {score_status::read},
       "waiting for"},
      {"a lock held for ever",
       true,
       [](faulty_fs& l) { l.f.busy_locks = 1 << 30; },
       false,
       "",
       {},
       "kept it locked"},
      {"a lock held for almost the whole wait",
       true,
       [](faulty_fs& l) { l.f.busy_locks = score_save::local_lock_wait_ms / 20 - 10; },
       true,
       new_bytes,
       {score_status::read},
       "waiting for"},
      {"a write in place cut short puts the old bytes back",
       true,
       [](faulty_fs& l) { l.f.write_budget = 870; },
       false,
       "",
       {score_status::read},
       "cannot save"},
      {"a rename where it is safe",
       true,
       [](faulty_fs& l) {
         l.force_way = true;
         l.forced_way = score_save::save_way::replace;
       },
       true,
       new_bytes,
       {score_status::read},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef _WIN32
    if (std::string(c.what) == "a rename where it is safe") continue;  // never renames
#endif
    folder dir;
    std::string path = dir.file("hiscores.dat");
    if (c.file_there) dir.write("hiscores.dat", old_bytes);
    faulty_fs layer;
    c.make(layer);
    if (!c.file_there) layer.other = old_bytes;
    next = new_bytes;
    seen.clear();
    bool ok = false;
    std::string err = stderr_of([&] { ok = file_score_store(layer, {path}).save(cap, put_next); });
    EXPECT_EQ(ok, c.saved) << err;
    EXPECT_EQ(dir.read("hiscores.dat"), c.file_after.empty() ? old_bytes : c.file_after);
    if (!c.updates.empty()) {
      EXPECT_EQ(seen, c.updates);
    }
    if (*c.said == '\0') {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    EXPECT_FALSE(dir.has(".hiscores.dat.saving"));  // the repair copy is gone
  }
}

// A game killed in the middle of a write in place leaves a torn file and
// the repair copy: a reader sees the new tables, and the next save puts
// them into the file before it goes on.
TEST(SaveProcedure, KillDuringAWriteInPlaceIsRepaired) {
  for (long budget : {0L, 1L, 870L, 1739L}) {
    SCOPED_TRACE(budget);
    folder dir;
    std::string path = dir.file("hiscores.dat");
    dir.write("hiscores.dat", old_bytes);
    faulty_fs layer;
    layer.f.write_budget = budget;
    layer.f.kill_in_write = true;
    next = new_bytes;
    EXPECT_THROW(file_score_store(layer, {path}).save(cap, put_next), killed);
    EXPECT_TRUE(dir.has(".hiscores.dat.saving"));
    score_status status{};
    EXPECT_EQ(load(system_score_fs(), path, &status), new_bytes);
    EXPECT_EQ(status, score_status::read);
    // The next save starts from the repaired file.
    seen.clear();
    std::string later(cap, 'c');
    next = later;
    ASSERT_TRUE(
        file_score_store(system_score_fs(), {path})
            .save(cap,
                  [](score_status s, const uint8_t* data, size_t size, uint8_t* out) -> size_t {
                    // What it was given is the killed save's tables.
                    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), new_bytes);
                    return put_next(s, data, size, out);
                  }));
    EXPECT_EQ(dir.read("hiscores.dat"), later);
    EXPECT_FALSE(dir.has(".hiscores.dat.saving"));
  }
}

// Killed before its write began, a save leaves the old file and a whole
// copy of its new bytes: either is a Hall of Fame the game wrote.
TEST(SaveProcedure, KillBeforeTheWriteLeavesOldOrNew) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", old_bytes);
  faulty_fs layer;
  layer.f.kill_before_write = true;
  next = new_bytes;
  EXPECT_THROW(file_score_store(layer, {path}).save(cap, put_next), killed);
  score_status status{};
  std::string seen_now = load(system_score_fs(), path, &status);
  EXPECT_TRUE(seen_now == old_bytes || seen_now == new_bytes);
  EXPECT_EQ(dir.read("hiscores.dat").size(), cap);
}

// A whole copy that a killed save left, where this saver cannot write the
// file but may put a new one in its place: the save builds on the copy's
// tables, and the copy goes with the old file, so that no reader or later
// save takes it for newer than the new file.
TEST(SaveProcedure, CopyTheFileCannotTakeGoesIntoTheNewFile) {
#ifdef _WIN32
  GTEST_SKIP() << "the Windows layer never renames a new file over the old one";
#endif
  folder dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", old_bytes);
  std::vector<uint8_t> framed(score_save::copy_header + cap);
  ASSERT_EQ(score_save::frame_copy(reinterpret_cast<const uint8_t*>(new_bytes.data()), cap,
                                   framed.data(), framed.size()),
            framed.size());
  dir.write(".hiscores.dat.saving", std::string(framed.begin(), framed.end()));
  faulty_fs layer;
  layer.f.read_only_file = true;
  layer.force_way = true;
  layer.forced_way = score_save::save_way::replace;
  std::string later(cap, 'c');
  next = later;
  ASSERT_TRUE(
      file_score_store(layer, {path})
          .save(cap, [](score_status s, const uint8_t* data, size_t size, uint8_t* out) -> size_t {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), size), new_bytes);
            return put_next(s, data, size, out);
          }));
  EXPECT_EQ(dir.read("hiscores.dat"), later);
  EXPECT_FALSE(dir.has(".hiscores.dat.saving"));
  score_status status{};
  EXPECT_EQ(load(system_score_fs(), path, &status), later);
}

// A copy cut short (killed while the copy was written) is no copy: the
// file, untouched by that save, is what is read, and the next save
// removes the copy.
TEST(SaveProcedure, CopyCutShortIsIgnored) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", old_bytes);
  std::vector<uint8_t> framed(score_save::copy_header + cap);
  size_t n = score_save::frame_copy(reinterpret_cast<const uint8_t*>(new_bytes.data()), cap,
                                    framed.data(), framed.size());
  ASSERT_EQ(n, framed.size());
  dir.write(".hiscores.dat.saving", std::string(framed.begin(), framed.begin() + 900));
  score_status status{};
  EXPECT_EQ(load(system_score_fs(), path, &status), old_bytes);
  next = new_bytes;
  ASSERT_TRUE(file_score_store(system_score_fs(), {path}).save(cap, put_next));
  EXPECT_FALSE(dir.has(".hiscores.dat.saving"));
  EXPECT_EQ(dir.read("hiscores.dat"), new_bytes);
}

// A reader on a share meets a file that vanished for a moment: it is
// looked for again, never taken for a first start; one that stays gone is
// missing. On a local disk, where no save leaves a moment without the
// file, a missing file is missing at once: a first start waits for nothing.
TEST(SaveProcedure, ReaderWaitsForAFileGoneForAMomentOnlyOnAShare) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  score_status status{};
  {
    faulty_fs local;
    EXPECT_EQ(load(local, path, &status), "");
    EXPECT_EQ(status, score_status::missing);
    EXPECT_EQ(local.clock_ms, 0) << "no pause before a first start";
  }
  dir.write("hiscores.dat", old_bytes);
  faulty_fs layer;
  layer.network = true;
  layer.f.missing_opens = 1;
  EXPECT_EQ(load(layer, path, &status), old_bytes);
  EXPECT_EQ(status, score_status::read);
  layer.f.stale_opens = 5;
  EXPECT_EQ(load(layer, path, &status), old_bytes);
  EXPECT_EQ(status, score_status::read);
  fs::remove(path);
  EXPECT_EQ(load(layer, path, &status), "");
  EXPECT_EQ(status, score_status::missing);
}

// After plat_reset no store is in use: a score call fails cleanly, said,
// and never reaches a store that may be gone.
TEST(SaveProcedure, ResetForgetsTheStore) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  {
    auto store =
        std::make_unique<file_score_store>(system_score_fs(), score_save::store_config{path});
    plat_use_score_store(store.get());
    plat_reset();
  }
  std::vector<uint8_t> data(cap);
  size_t n = 7;
  score_status status{};
  bool saved = true;
  std::string err = stderr_of([&] {
    status = plat_load_scores(data.data(), cap, &n);
    next = new_bytes;
    saved = plat_save_scores(cap, put_next);
  });
  EXPECT_EQ(status, score_status::unusable);
  EXPECT_EQ(n, 0u);
  EXPECT_FALSE(saved);
  EXPECT_NE(err.find("no score store"), std::string::npos) << err;
  EXPECT_FALSE(dir.has("hiscores.dat"));
}

// The share lock's rules, on this system's layer with a clock of the test's.
const std::string lock_name = ".hiscores.dat.lock";
const std::string other_owner = "host pc9 boot - pid 77";

std::string other_lock(uint64_t beat = 0) {
  return score_save::format_lock(other_owner, 0x1234, beat);
}

// A program of this machine and boot that runs no more.
std::string stopped_owner() {
  std::string mine = system_score_fs().owner();
  return mine.substr(0, mine.rfind(" pid ")) + " pid 999999999";
}

TEST(ShareLock, TakesBreaksOrWaitsAsItsHolderStands) {
  const int lease = score_save::lock_lease_ms;
  const struct {
    const char* what;
    std::string there;                                   // the share lock at the start ("-": none)
    std::vector<int> tries_at;                           // the clock at each try
    std::function<void(faulty_fs&, folder&)> meanwhile;  // before each break's rename
    bool beating;                                        // its holder beats between the tries
    bool taken;                                          // the last try took it
    const char* broke;                                   // whose lock it broke ("" none)
    std::string left;  // the share lock after ("mine", or its text)
  } cases[] = {
      {"no share lock: taken", "-", {0}, nullptr, false, true, "", "mine"},
      {"another machine's lock, unchanged for less than the lease",
       other_lock(),
       {0, lease - 1},
       nullptr,
       false,
       false,
       "",
       other_lock()},
      {"another machine's lock, unchanged for the lease: broken",
       other_lock(),
       {0, lease},
       nullptr,
       false,
       true,
       "pc9, program 77",
       "mine"},
      {"a lock whose holder beats is never stale",
       other_lock(),
       {0, lease, 2 * lease, 3 * lease},
       nullptr,
       true,
       false,
       "",
       other_lock(3)},
      {"a lock cut short by a kill at its making",
       "",
       {0, lease},
       nullptr,
       false,
       true,
       "a game that left no name",
       "mine"},
      {"a lock of this machine's stopped program: broken at once",
       "stopped",
       {0},
       nullptr,
       false,
#ifdef _WIN32
       false,
       "",
       "stopped"},  // Windows names no boot: the lease alone
#else
       true,
       "",
       "mine"},
#endif
      {"another breaker took it aside first",
       other_lock(),
       {0, lease},
       [](faulty_fs&, folder& d) {
         d.plant_lock(lock_name + ".broken-0000000000001234", other_lock());
       },
       false,
       false,
       "",
       other_lock()},
      {"a lock taken between the look and the break is put back",
       other_lock(),
       {0, lease},
       [](faulty_fs&, folder& d) {
         d.plant_lock(lock_name, score_save::format_lock("host pc8 boot - pid 5", 0x99, 0));
       },
       false,
       false,
       "",
       score_save::format_lock("host pc8 boot - pid 5", 0x99, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder dir;
    std::string path = dir.file("hiscores.dat");
    dir.write("hiscores.dat", old_bytes);
    std::string there =
        c.there == "stopped" ? score_save::format_lock(stopped_owner(), 7, 0) : c.there;
    if (there != "-") dir.plant_lock(lock_name, there);
    faulty_fs layer;
    if (c.meanwhile) layer.before_rename = [&] { c.meanwhile(layer, dir); };
    score_save::share_lock lock(layer, path);
    fs_status st;
    uint64_t beat = 0;
    for (int at : c.tries_at) {
      if (c.beating && at > 0) dir.plant_lock(lock_name, other_lock(++beat));
      layer.clock_ms = at;
      st = lock.try_take();
    }
    EXPECT_EQ(st.ok(), c.taken) << static_cast<int>(st.kind);
    EXPECT_EQ(lock.taken(), c.taken);
    if (!c.taken) {
      EXPECT_EQ(st.kind, fs_kind::busy);
    }
    if (c.broke[0] != '\0') {
      EXPECT_EQ(lock.broke(), c.broke);
    }
    std::string left = dir.lock_of(lock_name);
    if (std::string(c.left) == "mine") {
      score_save::lock_text t = score_save::parse_lock(left);
      EXPECT_TRUE(t.whole) << left;
      EXPECT_EQ(t.owner, system_score_fs().owner());
    } else {
      EXPECT_EQ(left, c.left == std::string("stopped") ? there : c.left);
    }
    // No lock was left aside but the planted one.
    EXPECT_EQ(dir.has(lock_name + ".broken-0000000000001234"),
              c.meanwhile != nullptr && c.broke[0] == '\0' && c.left == other_lock());
    lock.release();
    if (c.taken) {
      EXPECT_FALSE(dir.has(lock_name));  // its own, removed
    } else {
      EXPECT_TRUE(dir.has(lock_name));  // another's, left
    }
  }
}

// The holder beats while it holds the lock, finds out when another game
// broke it, and never removes a lock that is not its own.
TEST(ShareLock, HolderBeatsAndSeesItsLockBroken) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", old_bytes);
  faulty_fs layer;
  score_save::share_lock lock(layer, path);
  ASSERT_TRUE(lock.try_take().ok());
  score_save::lock_text first = score_save::parse_lock(dir.lock_of(lock_name));
  layer.clock_ms = score_save::lock_beat_ms - 1;
  EXPECT_TRUE(lock.still_held());
  EXPECT_EQ(score_save::parse_lock(dir.lock_of(lock_name)).beat, 0u);  // no beat due yet
  layer.clock_ms = score_save::lock_beat_ms;
  EXPECT_TRUE(lock.still_held());
  score_save::lock_text beaten = score_save::parse_lock(dir.lock_of(lock_name));
  EXPECT_EQ(beaten.beat, 1u);
  EXPECT_EQ(beaten.token, first.token);
  // Broken as stale by a game that then took it.
  dir.plant_lock(lock_name, other_lock());
  EXPECT_FALSE(lock.still_held());
  lock.release();
  EXPECT_EQ(dir.lock_of(lock_name), other_lock());
  // And two programs never hold it at once.
  fs::remove_all(dir.file(lock_name));
  score_save::share_lock a(layer, path), b(layer, path);
  EXPECT_TRUE(a.try_take().ok());
  EXPECT_EQ(b.try_take().kind, fs_kind::busy);
}

// A save on a share that takes the share lock.
TEST(SaveProcedure, OnAShareTakesTheShareLockFirst) {
  const struct {
    const char* what;
    std::string there;  // the share lock at the start ("-": none)
    bool beating;       // its holder beats all along
    int busy_locks;     // byte lock tries that find it held
    bool saved;
    const char* said;  // in what it said ("" for silence)
  } cases[] = {
      {"no other game: saved", "-", false, 0, true, ""},
      {"a stopped game's lock: broken after the lease, saved", other_lock(), false, 0, true,
       "took over the lock of pc9, program 77"},
      {"a game holding it the whole wait", other_lock(), true, 0, false,
       "stayed held by pc9, program 77"},
      {"a byte lock the share kept for a killed game: saved under the share lock", "-", false,
       1 << 30, true, "kept open"},
      {"a share that fails to make the share lock for a moment", "-", false, 0, true, ""},
      {"a share that never makes the share lock: not saved unlocked", "-", false, 0, false,
       "cannot save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder dir;
    std::string path = dir.file("hiscores.dat");
    dir.write("hiscores.dat", old_bytes);
    if (c.there != "-") dir.plant_lock(lock_name, c.there);
    faulty_fs layer;
    layer.lock_file = true;
    layer.f.busy_locks = c.busy_locks;
    if (std::string(c.what).find("fails to make") != std::string::npos) layer.failing_makes = 20;
    if (std::string(c.what).find("never makes") != std::string::npos) layer.failing_makes = 1 << 30;
    uint64_t beat = 0;
    if (c.beating)
      layer.on_sleep = [&] {
        if (layer.clock_ms % 1000 < 50) dir.plant_lock(lock_name, other_lock(++beat));
      };
    next = new_bytes;
    bool ok = false;
    std::string err = stderr_of([&] { ok = file_score_store(layer, {path}).save(cap, put_next); });
    EXPECT_EQ(ok, c.saved) << err;
    EXPECT_EQ(dir.read("hiscores.dat"), c.saved ? new_bytes : old_bytes);
    if (*c.said == '\0') {
      EXPECT_EQ(err, "");
    } else {
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    // One write on SMB reaches the server whole: no repair copy there.
    EXPECT_EQ(layer.copies_written, 0);
    // Its own share lock is gone; another's is left as it was.
    EXPECT_EQ(dir.has(lock_name), c.beating);
  }
}

// A request to close during a save's wait for the lock ends the wait soon,
// and says that the names are not saved; the save at quit that a request
// to close began waits as any save does.
bool asked_to_close = false;
bool closing_now() { return asked_to_close; }

TEST(SaveProcedure, RequestToCloseEndsTheWait) {
  folder dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", old_bytes);
  faulty_fs layer;
  layer.f.busy_locks = 1 << 30;
  asked_to_close = false;
  layer.on_sleep = [&] {
    if (layer.clock_ms >= 1000) asked_to_close = true;
  };
  file_score_store store(layer, {path, false, closing_now});
  next = new_bytes;
  bool ok = true;
  std::string err = stderr_of([&] { ok = store.save(cap, put_next); });
  EXPECT_FALSE(ok);
  EXPECT_NE(err.find("asked to close"), std::string::npos) << err;
  EXPECT_NE(err.find("not saved"), std::string::npos) << err;
  EXPECT_LE(layer.clock_ms, 1000 + score_save::close_lock_wait_ms + 100);
  // The save at quit after it does not wait the whole wait either.
  int64_t before = layer.clock_ms;
  stderr_of([&] { ok = store.save(cap, put_next); });
  EXPECT_FALSE(ok);
  EXPECT_LE(layer.clock_ms - before, 100) << "one try of the lock";
  EXPECT_EQ(dir.read("hiscores.dat"), old_bytes);

  // Asked before the save began: the lock freed after 10 s is waited for.
  faulty_fs quitting;
  quitting.f.busy_locks = 10000 / 20;
  asked_to_close = true;
  auto save_at_quit = [&] {
    ok = file_score_store(quitting, {path, false, closing_now}).save(cap, put_next);
  };
  std::string said = stderr_of(save_at_quit);
  EXPECT_TRUE(ok) << said;
  EXPECT_EQ(dir.read("hiscores.dat"), new_bytes);
  asked_to_close = false;
}

}  // namespace
