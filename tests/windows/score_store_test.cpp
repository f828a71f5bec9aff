// The Windows score store on a real file system (run under Wine in CI):
// saves over an existing file that others hold open, bytes that text mode
// would change, a read-only file, names beyond ASCII, games saving at once,
// and the two places the scores live by default.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "os/data_folder.h"
#include "os/windows/handle.h"
#include "os/windows/wide.h"
#include "platform/platform.h"
#include "stores/windows/scores_place.h"
#include "stores/windows/win_fs.h"
#include "stores/windows/win_store.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t cap = 1740;

// A fresh folder under the temporary folder, named as given (UTF-8), and
// removed with all in it at the end.
struct win_temp {
  fs::path path;
  explicit win_temp(const std::string& name = "gulpniks-test") {
    fs::path base = fs::temp_directory_path();
    for (int i = 0;; ++i) {
      path = base / fs::u8path(name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(i));
      if (CreateDirectoryW(path.wstring().c_str(), nullptr)) break;
      if (GetLastError() != ERROR_ALREADY_EXISTS || i > 1000) throw std::runtime_error("no folder");
    }
  }
  ~win_temp() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return to_utf8((path / name).wstring()); }
  std::string read(const std::string& name) const {
    std::ifstream in(path / fs::u8path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path / fs::u8path(name), std::ios::binary);
    out << bytes;
  }
};

// What a save puts in the file: the bytes of the current test's choice.
std::string next_bytes;
size_t put_next(score_status, const uint8_t*, size_t, uint8_t* out) {
  std::memcpy(out, next_bytes.data(), next_bytes.size());
  return next_bytes.size();
}

// An update with no change to save, counting its calls.
int nothing_calls = 0;
size_t put_nothing(score_status, const uint8_t*, size_t, uint8_t*) {
  ++nothing_calls;
  return 0;
}

bool save(const std::string& path, const std::string& bytes) {
  next_bytes = bytes;
  return file_score_store(system_score_fs(), {path}).save(cap, put_next);
}

std::string load(const std::string& path, score_status* status = nullptr) {
  std::vector<uint8_t> data(cap);
  size_t n = 0;
  score_status s = file_score_store(system_score_fs(), {path}).load(data.data(), cap, &n);
  if (status != nullptr) *status = s;
  return std::string(data.begin(), data.begin() + static_cast<long>(n));
}

// Bytes that text mode would end (0x1A) or change (CR LF, LF).
std::string tricky_bytes() {
  std::string b(cap, '\0');
  for (size_t i = 0; i < cap; ++i) b[i] = static_cast<char>(i * 7);
  b[29] = '\x1a';
  b[30] = '\r';
  b[31] = '\n';
  b[cap - 1] = '\x1a';
  return b;
}

TEST(WindowsScoreStore, SavesAndReadsBackEveryByteInAnyFolder) {
  const char* folders[] = {"gulpniks-test", "Klasse 3ä – Ωmega 算数"};
  for (const char* name : folders) {
    SCOPED_TRACE(name);
    win_temp dir(name);
    std::string path = dir.file("hiscores.dat");
    score_status status{};
    EXPECT_EQ(load(path, &status), "");
    EXPECT_EQ(status, score_status::missing);
    std::string first = tricky_bytes();
    ASSERT_TRUE(save(path, first));  // the first save makes the file
    EXPECT_EQ(dir.read("hiscores.dat"), first);
    EXPECT_EQ(load(path, &status), first);
    EXPECT_EQ(status, score_status::read);
    std::string second(cap, '\x1a');
    ASSERT_TRUE(save(path, second));  // a second one replaces it
    EXPECT_EQ(load(path), second);
    int temps = 0;
    for (const auto& e : fs::directory_iterator(dir.path))
      temps += e.path().filename() != "hiscores.dat";
    EXPECT_EQ(temps, 0);
  }
}

// An update that returns nothing (no change since the last save) writes
// nothing: an existing file keeps its bytes and time, a missing one is not
// made, and no temporary file is left.
TEST(WindowsScoreStore, UpdateOfNothingWritesNothing) {
  win_temp dir;
  std::string path = dir.file("hiscores.dat");
  nothing_calls = 0;
  ASSERT_TRUE(file_score_store(system_score_fs(), {path}).save(cap, put_nothing));
  EXPECT_EQ(nothing_calls, 1);
  EXPECT_FALSE(fs::exists(dir.path / "hiscores.dat"));

  ASSERT_TRUE(save(path, tricky_bytes()));
  std::wstring wide = to_wide(path);
  // 1 January 2001, which any write would move.
  FILETIME old_time{};
  old_time.dwHighDateTime = 0x01c07385;
  old_time.dwLowDateTime = 0xc89dc000;
  {
    win_handle h(CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(h.ok());
    ASSERT_TRUE(SetFileTime(h.get(), nullptr, nullptr, &old_time));
  }
  ASSERT_TRUE(file_score_store(system_score_fs(), {path}).save(cap, put_nothing));
  EXPECT_EQ(nothing_calls, 2);
  EXPECT_EQ(dir.read("hiscores.dat"), tricky_bytes());
  WIN32_FILE_ATTRIBUTE_DATA now{};
  ASSERT_TRUE(GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &now));
  EXPECT_EQ(now.ftLastWriteTime.dwHighDateTime, old_time.dwHighDateTime);
  EXPECT_EQ(now.ftLastWriteTime.dwLowDateTime, old_time.dwLowDateTime);
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Another game (or a virus scanner) reading the file holds it open: the
// save replaces the file all the same, and the reader's lock does not stop
// this game from reading.
TEST(WindowsScoreStore, SavesOverAFileOthersHoldOpenAndLocked) {
  win_temp dir;
  std::string path = dir.file("hiscores.dat");
  ASSERT_TRUE(save(path, std::string(cap, 'a')));
  win_store::win_opened other = win_store::open_score_file(to_wide(path), true);
  ASSERT_TRUE(other.h.ok());
  ASSERT_EQ(win_store::try_lock_scores(other.h.get()), 0u);
  EXPECT_EQ(load(path), std::string(cap, 'a'));  // reads pass the lock
  other.h.reset();
  win_store::win_opened reader = win_store::open_score_file(to_wide(path), false);
  ASSERT_TRUE(reader.h.ok());
  for (char c : {'b', 'c'}) {
    ASSERT_TRUE(save(path, std::string(cap, c)));
    EXPECT_EQ(load(path), std::string(cap, c));
  }
}

// A program that holds the file open sharing reading and writing but not
// deleting (no rename can replace the file then): the save writes in place.
TEST(WindowsScoreStore, SavesOverAFileThatCannotBeDeleted) {
  win_temp dir;
  std::string path = dir.file("hiscores.dat");
  ASSERT_TRUE(save(path, std::string(cap, 'a')));
  win_handle other(CreateFileW(to_wide(path).c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(other.ok());
  ASSERT_TRUE(save(path, std::string(cap, 'b')));
  EXPECT_EQ(load(path), std::string(cap, 'b'));
  EXPECT_FALSE(fs::exists(dir.path / ".hiscores.dat.saving"));
}

TEST(WindowsScoreStore, ReadOnlyFileIsMadeWritableAndSaved) {
  win_temp dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", std::string(cap, 'o'));
  std::wstring wide = to_wide(path);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  // A replay's store changes nothing, the read-only mark included.
  file_score_store replay(system_score_fs(), {path, true});
  replay.make_writable();
  next_bytes = std::string(cap, 'r');
  EXPECT_TRUE(replay.save(cap, put_next));
  EXPECT_NE(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_EQ(load(path), std::string(cap, 'o'));

  file_score_store(system_score_fs(), {path}).make_writable();
  EXPECT_EQ(GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  ASSERT_TRUE(save(path, std::string(cap, 'n')));
  EXPECT_EQ(load(path), std::string(cap, 'n'));
}

TEST(WindowsScoreStore, FolderThatIsAFileIsNeitherReadNorSaved) {
  win_temp dir;
  ASSERT_TRUE(CreateDirectoryW(to_wide(dir.file("hiscores.dat")).c_str(), nullptr));
  score_status status{};
  load(dir.file("hiscores.dat"), &status);
  EXPECT_EQ(status, score_status::unusable);
  EXPECT_FALSE(save(dir.file("hiscores.dat"), std::string(cap, 'x')));
}

// Three games entering names while another holds the lock all wait, then
// merge their names in turn.
TEST(WindowsScoreStore, GamesSavingAtOnceKeepEachOthersNames) {
  win_temp dir;
  std::string path = dir.file("hiscores.dat");
  dir.write("hiscores.dat", std::string(cap, '\0'));
  win_store::win_opened holder = win_store::open_score_file(to_wide(path), true);
  ASSERT_TRUE(holder.h.ok());
  ASSERT_EQ(win_store::try_lock_scores(holder.h.get()), 0u);
  const char* names[] = {"Ann", "Ben", "Cat"};
  std::vector<PROCESS_INFORMATION> games;
  for (const char* name : names) {
    std::string script = std::string(
                             "wait 3\ntap Enter\ntap Enter\nwait 3\ntap Esc\nwait 3\ntap Left\n"
                             "wait 3\ntap Enter\nwait 30\ntype ") +
                         name + "\ntap Enter\nwait 10\ntap Esc\nwait 5\n";
    dir.write(std::string(name) + ".txt", script);
    std::wstring cmd = L"\"" + to_wide(GULPNIKS_EXE) + L"\" --headless --seed 1 --scores \"" +
                       to_wide(path) + L"\" --script \"" +
                       to_wide(dir.file(std::string(name) + ".txt")) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               dir.path.wstring().c_str(), &si, &pi));
    games.push_back(pi);
  }
  Sleep(3000);  // the games reach their saves and wait for the lock
  EXPECT_EQ(load(path), std::string(cap, '\0'));
  holder.h.reset();
  for (PROCESS_INFORMATION& pi : games) {
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  std::string data = dir.read("hiscores.dat");
  ASSERT_EQ(data.size(), cap);
  std::vector<std::string> top;
  for (int r = 0; r < 3; ++r) top.push_back(data.substr(29 * r).c_str());
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"Ann", "Ben", "Cat"}));
  EXPECT_EQ(data[29 * 3], '\0');  // rank 4 as it was
}

// Beside the program where its folder takes files; the data folder is the
// user's roaming application data.
TEST(WindowsScoreStore, ScoresLiveBesideTheProgramOrInAppData) {
  wchar_t self[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::wstring beside = folder_of(std::wstring(self, n)) + L"\\hiscores.dat";
  EXPECT_EQ(scores_beside_program(true), to_utf8(beside));
  // A run that only reads (a replay) makes no file to find out: the file
  // beside the program where there is one, else none.
  bool there = GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES;
  EXPECT_EQ(scores_beside_program(false), there ? to_utf8(beside) : "");

  std::string appdata = data_folder_path();
  const char* env = std::getenv("APPDATA");
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(appdata, std::string(env) + "\\Gulpniks");
  wchar_t before[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, before);
  std::string why;
  ASSERT_TRUE(enter_data_folder(appdata, &why)) << why;
  wchar_t now[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, now);
  EXPECT_EQ(to_utf8(now), appdata);
  SetCurrentDirectoryW(before);
}

}  // namespace
