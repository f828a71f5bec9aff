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
};

class faulty_file : public score_save::fs_file {
 public:
  faulty_file(std::unique_ptr<score_save::fs_file> inner, faults& f)
      : inner_(std::move(inner)), f_(f) {}
  bool writable() const override { return inner_->writable(); }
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
    return real.write_copy(t, d, n);
  }
  fs_status read_copy(const std::string& t, uint8_t* d, size_t c, size_t* n) override {
    return real.read_copy(t, d, c, n);
  }
  void clear_copy(const std::string& t) override { real.clear_copy(t); }
  fs_status folder_takes_files(const std::string& t) override { return real.folder_takes_files(t); }
  std::string folder_name(const std::string& t) override { return real.folder_name(t); }
  std::string lock_note(const std::string& t) override { return real.lock_note(t); }
  void make_writable(const std::string& t) override { real.make_writable(t); }
  bool on_network(const std::string& t) override { return network || real.on_network(t); }
  std::string describe(fs_status st) override { return real.describe(st); }
  void sleep_ms(int ms) override { clock_ms += ms; }
  int64_t now_ms() override { return clock_ms; }

  bool network = false;                       // the folder counts as a network share's
  std::string other = std::string(cap, 'o');  // the bytes of the game that gets there first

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

}  // namespace
