// The score file shared between users and on odd disks: group folders,
// sticky folders, planted links, hard links, a full disk and a read-only
// mount. Each player is a child process with its own user and
// groups (the suite runs as root; numeric ids need no entry in /etc/passwd).
// POSIX only: users, groups, file modes, mounts and child processes.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "halloffame/journal.h"
#include "halloffame/scores.h"
#include "platform/platform.h"
#include "score_lock.h"
#include "stores/posix/score_file.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr gid_t class_gid = 61000;
constexpr int child_seconds = 10;

struct user {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};
const user pupil_a = {61001, 61001, {class_gid}};
const user pupil_b = {61002, 61002, {class_gid}};
const user teacher = {61003, 61003, {class_gid}};

// What one player's run did: its save's result and what it printed.
struct played {
  std::string problem;  // "" or what went wrong in the child
  bool saved = false;
  std::string err;
};

played trouble(const char* why) {
  played p;
  p.problem = why;
  return p;
}

// Runs a game's start and quit as u with umask 007, in a child killed after
// child_seconds: load, change (nullptr: change nothing), then, once between
// has run in this process, save.
played play_as(const user& u, const std::string& file, const std::function<void()>& change,
               const std::function<void()>& between = nullptr) {
  int out[2], ready[2], go[2];
  if (pipe(out) != 0 || pipe(ready) != 0 || pipe(go) != 0) return trouble("no pipe");
  pid_t pid = fork();
  if (pid < 0) return trouble("no fork");
  if (pid == 0) {
    alarm(child_seconds);
    std::string r = "no";
    char c = 0;
    if (setgroups(u.groups.size(), u.groups.data()) == 0 && setgid(u.gid) == 0 &&
        setuid(u.uid) == 0) {
      umask(007);
      dup2(out[1], 2);  // standard error goes to the parent
      file_score_store store(system_score_fs(), {file});
      plat_use_score_store(&store);
      make_scores_writable();
      load_scores();
      if (change) change();
      if (write(ready[1], "L", 1) != 1 || read(go[0], &c, 1) != 1) _exit(1);
      r = save_scores() ? "ok" : "failed";
    }
    if (write(out[1], ("\n" + r).data(), r.size() + 1) < 0) _exit(1);
    _exit(0);
  }
  for (int fd : {out[1], ready[1], go[0]}) close(fd);
  char c = 0;
  if (read(ready[0], &c, 1) == 1 && between) between();
  if (write(go[1], "G", 1) != 1) c = 0;
  for (int fd : {ready[0], go[1]}) close(fd);
  std::string all;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) all.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return trouble("child ended by a signal");
  std::string::size_type nl = all.rfind('\n');
  if (nl == std::string::npos) return trouble("child said nothing");
  std::string r = all.substr(nl + 1);
  if (r == "no") return trouble("cannot become the user");
  played p;
  p.saved = r == "ok";
  p.err = all.substr(0, nl);
  return p;
}

// A new best entry `name` of game 1.
std::function<void()> enter(const char* name) {
  return [name] {
    char slot[name_size] = {};
    std::strncpy(slot, name, name_size - 1);
    journal_entry(1, slot, 5000 + static_cast<int32_t>(std::strlen(name)));
  };
}

std::string defaults() {
  reset_scores();
  std::string data;
  for (int g = 1; g <= 6; ++g)
    for (int r = 1; r <= 10; ++r) {
      std::string rec = hs_names[g][r];
      rec.resize(name_size, '\0');
      uint32_t v = static_cast<uint32_t>(hs_scores[g][r]);
      for (int i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
      data += rec;
    }
  return data;
}

// The default file with these new best entries of game 1, the first best.
std::string with_best(const std::vector<std::string>& names) {
  std::string data = defaults();
  std::string top;
  for (const auto& n : names) {
    std::string rec = n;
    rec.resize(name_size, '\0');
    uint32_t v = 5000 + static_cast<uint32_t>(n.size());
    for (int i = 0; i < 4; ++i) rec += static_cast<char>((v >> (8 * i)) & 0xff);
    top += rec;
  }
  return (top + data.substr(0, 290)).substr(0, 290) + data.substr(290);
}

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

void own(const std::string& path, const user& u, gid_t gid, mode_t mode) {
  ASSERT_EQ(lchown(path.c_str(), u.uid, gid), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

struct file_state {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  bool operator==(const file_state&) const = default;
};
file_state state_of(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

class SharedScores : public ::testing::Test {
 protected:
  temp_dir dir;
  std::string room = dir.file("room");
  std::string file = dir.file("room/hiscores.dat");
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play as several users";
    chmod(dir.path.c_str(), 0755);
    fs::create_directory(room);
  }
};

// A group folder without the setgid bit: every save keeps the file's group,
// so that all members go on reading and saving it.
TEST_F(SharedScores, GroupFolderKeepsTheFilesGroup) {
  const struct {
    const char* what;
    user owner;  // the file's owner at the start
  } cases[] = {{"the teacher's file", teacher}, {"the first pupil's own file", pupil_a}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    own(room, teacher, class_gid, 0770);
    dir.write("room/hiscores.dat", defaults());
    own(file, c.owner, class_gid, 0660);
    played a = play_as(pupil_a, file, enter("Ann"));
    ASSERT_EQ(a.problem, "");
    EXPECT_TRUE(a.saved) << a.err;
    played b = play_as(pupil_b, file, enter("Bo"));
    EXPECT_TRUE(b.saved) << b.err;
    EXPECT_EQ(b.err, "");
    EXPECT_EQ(dir.read("room/hiscores.dat"), with_best({"Ann", "Bo"}));  // Ann's is the better
    EXPECT_EQ(state_of(file), (file_state{c.owner.uid, class_gid, 0660}));
    EXPECT_FALSE(fs::exists(room + "/.hiscores.dat.saving"));  // no repair copy outlives a save
  }
}

ino_t inode_of(const std::string& path) {
  struct stat st = {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

// Where a new file cannot take the old one's place, the old one is written
// over: another user's file in a sticky folder (the rename is refused), the
// player's own there, and a file with a second name.
TEST_F(SharedScores, FilesThatANewFileCannotReplaceAreWrittenInPlace) {
  const struct {
    const char* what;
    mode_t folder;
    user owner;
    mode_t mode;
    const char* second_name;
  } cases[] = {
      {"another user's file in a sticky folder", 01777, pupil_b, 0666, nullptr},
      {"the player's own file in a sticky folder", 01777, pupil_a, 0644, nullptr},
      {"a file with two names", 0755, pupil_a, 0640, "room/other.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(room);
    fs::create_directory(room);
    own(room, c.folder == 0755 ? pupil_a : user{0, 0, {}}, 0, c.folder);
    dir.write("room/hiscores.dat", defaults());
    own(file, c.owner, c.owner.gid, c.mode);
    if (c.second_name) {
      ASSERT_EQ(link(file.c_str(), dir.file(c.second_name).c_str()), 0);
    }
    ino_t before = inode_of(file);
    played a = play_as(pupil_a, file, enter("Ann"));
    ASSERT_EQ(a.problem, "");
    EXPECT_TRUE(a.saved) << a.err;
    EXPECT_EQ(dir.read("room/hiscores.dat"), with_best({"Ann"}));
    if (c.second_name) {
      EXPECT_EQ(dir.read(c.second_name), with_best({"Ann"}));
    }
    EXPECT_EQ(inode_of(file), before);
    EXPECT_EQ(state_of(file), (file_state{c.owner.uid, c.owner.gid, c.mode}));
    EXPECT_FALSE(fs::exists(room + "/.hiscores.dat.saving"));
  }
}

// A symbolic link in a folder that others may write (a sticky one, a class's
// setgid group folder) is followed only when it is the player's or the
// folder owner's, as the kernel's own rule for sticky folders has it;
// another user's link is neither read nor written through.
TEST_F(SharedScores, AnotherUsersLinkInASharedFolderIsNeverFollowed) {
  std::string home = dir.file("home");
  fs::create_directory(home);
  own(home, pupil_a, pupil_a.gid, 0700);
  std::string notes = home + "/notes.txt";
  auto plant = [&](const user& by, const std::string& to) {
    ASSERT_EQ(symlink(to.c_str(), file.c_str()), 0);
    ASSERT_EQ(lchown(file.c_str(), by.uid, by.gid), 0);
  };
  const struct {
    const char* what;
    user link_owner;
    bool before_start;  // else planted between the player's start and quit
    bool followed;
  } cases[] = {
      {"another user's link, there at start", pupil_b, true, false},
      {"another user's link, planted during the run", pupil_b, false, false},
      {"the player's own link", pupil_a, true, true},
      {"the folder owner's link", teacher, true, true},
  };
  const struct {
    const char* what;
    gid_t gid;
    mode_t mode;
  } folders[] = {{"sticky folder", teacher.gid, 01777}, {"group folder", class_gid, 02770}};
  for (const auto& folder : folders)
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(folder.what) + ": " + c.what);
      fs::remove(file);
      dir.write("home/notes.txt",
                defaults());  // as good as any bytes, and readable as scores
      own(notes, pupil_a, pupil_a.gid, 0600);
      own(room, teacher, folder.gid, folder.mode);
      if (c.before_start) plant(c.link_owner, notes);
      played a = play_as(pupil_a, file, enter("Ann"), [&] {
        if (!c.before_start) plant(c.link_owner, notes);
      });
      ASSERT_EQ(a.problem, "");
      EXPECT_TRUE(fs::is_symlink(file));
      EXPECT_EQ(dir.read("home/notes.txt"), c.followed ? with_best({"Ann"}) : defaults());
      if (c.followed) {
        EXPECT_TRUE(a.saved) << a.err;
        EXPECT_EQ(a.err, "");
      } else {
        // Told once, at start (the scores of the run are then not saved) or at
        // quit.
        EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 1) << a.err;
        EXPECT_NE(a.err.find("Permission denied"), std::string::npos) << a.err;
        EXPECT_EQ(a.saved, c.before_start);
      }
    }
}

// Mounts for the test's own folder, undone however the test ends.
struct mount_guard {
  std::string at;
  bool ok = false;
  ~mount_guard() {
    if (ok) umount2(at.c_str(), MNT_DETACH);
  }
};

// A disk with room for the score file's bytes but not for a second file:
// the save writes in place; where not even that fits, the old file stays.
TEST_F(SharedScores, FullDiskIsWrittenInPlaceWhereThatFits) {
  const struct {
    const char* what;
    std::string old;
    bool fits;
  } cases[] = {{"a whole file", defaults(), true}, {"an empty file", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mount_guard m{room};
    // Two pages: the score file's and a filler's.
    m.ok = mount("tmpfs", room.c_str(), "tmpfs", 0, "size=8k,mode=0755") == 0;
    if (!m.ok) GTEST_SKIP() << "cannot mount a tmpfs here";
    dir.write("room/hiscores.dat", c.old);
    std::string filler(c.old.empty() ? 8192 : 4096, 'f');
    dir.write("room/filler", filler);
    ASSERT_EQ(dir.read("room/filler").size(), filler.size()) << "the disk is not as planned";
    own(room, pupil_a, pupil_a.gid, 0755);
    own(file, pupil_a, pupil_a.gid, 0644);
    played a = play_as(pupil_a, file, enter("Ann"));
    ASSERT_EQ(a.problem, "");
    EXPECT_EQ(a.saved, c.fits) << a.err;
    EXPECT_EQ(dir.read("room/hiscores.dat"), c.fits ? with_best({"Ann"}) : c.old);
    EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), c.fits ? 0 : 1) << a.err;
    int entries = 0;
    for (const auto& e : fs::directory_iterator(room)) entries += e.exists();
    EXPECT_EQ(entries, 2);  // no temporary file left
  }
}

// Pupils taking turns on the teacher's group file in a sticky folder write
// it in place; each keeps the other's name, and no repair copy is left that
// the next one could not empty.
TEST_F(SharedScores, PupilsTakingTurnsInAStickyFolderKeepEachOthersNames) {
  for (mode_t mode : {0660, 0666}) {
    SCOPED_TRACE(mode);
    own(room, teacher, class_gid, 01777);
    dir.write("room/hiscores.dat", defaults());
    own(file, teacher, class_gid, mode);
    played a = play_as(pupil_a, file, enter("Ann"));
    ASSERT_EQ(a.problem, "");
    EXPECT_TRUE(a.saved) << a.err;
    played b = play_as(pupil_b, file, enter("Bo"));
    EXPECT_TRUE(b.saved) << b.err;
    EXPECT_EQ(dir.read("room/hiscores.dat"), with_best({"Ann", "Bo"}));
    EXPECT_FALSE(fs::exists(room + "/.hiscores.dat.saving"));
    EXPECT_EQ(state_of(file), (file_state{teacher.uid, class_gid, mode}));
  }
}

// Another user's file that this player may not write, in a sticky folder
// where no new file may take its place: said at start, not only at quit.
TEST_F(SharedScores, FileThatCannotBeSavedInAStickyFolderIsSaidAtStart) {
  own(room, teacher, teacher.gid, 01777);
  dir.write("room/hiscores.dat", defaults());
  own(file, teacher, teacher.gid, 0644);
  played a = play_as(pupil_a, file, nullptr);
  ASSERT_EQ(a.problem, "");
  EXPECT_EQ(count(a.err, "cannot be saved"), 1) << a.err;
  EXPECT_EQ(count(a.err, "\n"), 1) << a.err;
}

// A run that changed nothing touches nothing (not even the lock) and
// succeeds, wherever the file lies; the same places still refuse a run's
// changes, with one line.
TEST_F(SharedScores, RunThatChangedNothingTouchesNothing) {
  const struct {
    const char* what;
    std::function<void(mount_guard&, int&)> make;
    const char* refusal;
  } cases[] = {
      {"a read-only mount",
       [&](mount_guard& m, int&) {
         m.ok = mount(room.c_str(), room.c_str(), nullptr, MS_BIND, nullptr) == 0;
         if (m.ok) mount(nullptr, room.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr);
       },
       "Read-only file system"},
      {"another user's read-only file", [&](mount_guard&, int&) { own(file, teacher, 0, 0444); },
       "Permission denied"},
      {"a file another program keeps locked",
       [&](mount_guard&, int& fd) {
         own(file, pupil_a, pupil_a.gid, 0644);
         fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
         hold_score_lock(fd);
       },
       nullptr},  // with a change, the save would wait ten seconds for the lock
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    own(room, pupil_a, pupil_a.gid, 0755);
    dir.write("room/hiscores.dat",
              defaults() + "tail");  // a save would cut the tail
    own(file, pupil_a, pupil_a.gid, 0644);
    for (bool changed : {false, true}) {
      if (changed && c.refusal == nullptr) continue;
      SCOPED_TRACE(changed ? "with a change" : "without changes");
      mount_guard m{room};
      int lock_fd = -1;
      c.make(m, lock_fd);
      file_state before = state_of(file);
      played a = play_as(pupil_a, file, changed ? enter("Ann") : nullptr);
      if (lock_fd >= 0) close(lock_fd);
      ASSERT_EQ(a.problem, "");
      EXPECT_EQ(a.saved, !changed) << a.err;
      if (changed) {
        EXPECT_NE(a.err.find(c.refusal), std::string::npos) << a.err;
      }
      EXPECT_EQ(count(a.err, "cannot save"), changed ? 1 : 0) << a.err;
      EXPECT_EQ(dir.read("room/hiscores.dat"), defaults() + "tail");
      EXPECT_EQ(state_of(file), before);
    }
  }
}

}  // namespace
