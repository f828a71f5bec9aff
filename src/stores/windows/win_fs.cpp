/*
 * Does the raw Windows file work under the score store and hands results back as Windows error
 * codes, with 0 for success. A score file is opened once, and its handle then goes through
 * locking, the identity check, reading and writing. Reads and writes give their own offsets from
 * the start, so no call depends on where an earlier one left the file pointer. New files begin as
 * randomly named temporaries; a later sweep deletes those left behind, knowing them by name shape
 * and age.
 */
#include "stores/windows/win_fs.h"

#include <cstdio>
#include <random>

#include "stores/save_layer.h"

namespace win_store {

namespace {

constexpr wchar_t temp_prefix[] = L".hiscores.";
// The six question marks in remove_stale_temps must match this length, or old temporaries are no
// longer found.
constexpr int temp_random_len = 6;
constexpr int temp_tries = 100;
// A save takes milliseconds; a temporary file this old belongs to no live one.
constexpr ULONGLONG stale_100ns = 300ULL * 10000000ULL;

// Windows refuses an open that conflicts with the sharing of handles already there, so each open
// allows reading, writing and deleting by others.
constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

win_opened open_score_file(const std::wstring& path, bool want_write) {
  win_opened o;
  DWORD access = GENERIC_READ | (want_write ? GENERIC_WRITE : 0);
  HANDLE h = CreateFileW(path.c_str(), access, share_all, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file this user may only read is opened again without write access. The second call has
  // want_write false, so it cannot recurse further, and it returns writable as false.
  if (h == INVALID_HANDLE_VALUE && want_write && GetLastError() == ERROR_ACCESS_DENIED)
    return open_score_file(path, false);
  if (h == INVALID_HANDLE_VALUE) {
    o.err = GetLastError();
    // A missing folder counts as a missing file, so callers test for one code.
    if (o.err == ERROR_PATH_NOT_FOUND) o.err = ERROR_FILE_NOT_FOUND;
    return o;
  }
  o.h = win_handle(h);
  if (GetFileType(h) != FILE_TYPE_DISK) {
    o.h.reset();
    o.err = ERROR_BAD_FILE_TYPE;
    return o;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    o.h.reset();
    o.err = ERROR_BAD_FILE_TYPE;
    return o;
  }
  o.writable = want_write;
  return o;
}

unsigned long try_lock_scores(HANDLE h) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(score_save::lock_byte & 0xffffffffu);
  at.OffsetHigh = static_cast<DWORD>(score_save::lock_byte >> 32);
  // Locks a single byte and returns at once when it is taken. Nothing here unlocks it: the lock
  // lasts until the handle is closed.
  if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
  return GetLastError();
}

bool replaced(HANDLE h, const std::wstring& path) {
  win_handle now(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  BY_HANDLE_FILE_INFORMATION held{}, named{};
  // A name that cannot be opened or compared counts as replaced, so doubt never passes for the
  // same file.
  if (!now.ok() || !GetFileInformationByHandle(h, &held) ||
      !GetFileInformationByHandle(now.get(), &named))
    return true;
  return held.dwVolumeSerialNumber != named.dwVolumeSerialNumber ||
         held.nFileIndexHigh != named.nFileIndexHigh || held.nFileIndexLow != named.nFileIndexLow;
}

unsigned long read_start(HANDLE h, uint8_t* data, size_t cap, size_t* size) {
  *size = 0;
  // One read may bring less than asked, so it goes on until cap or the end of the file. A size
  // equal to cap does not tell whether more follows.
  while (*size < cap) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(*size);
    DWORD got = 0;
    if (!ReadFile(h, data + *size, static_cast<DWORD>(cap - *size), &got, &at)) {
      DWORD err = GetLastError();
      return err == ERROR_HANDLE_EOF ? 0 : err;
    }
    if (got == 0) break;
    *size += got;
  }
  return 0;
}

unsigned long write_start(HANDLE h, const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(done);
    DWORD put = 0;
    if (!WriteFile(h, data + done, static_cast<DWORD>(n - done), &put, &at)) return GetLastError();
    // A write that succeeds but moves no bytes would otherwise repeat forever.
    if (put == 0) return ERROR_WRITE_FAULT;
    done += put;
  }
  LARGE_INTEGER end{};
  // Cuts off what is left of a longer old file: 60 bytes over 100 leave 60. With n 0 the loop is
  // skipped and the file becomes empty.
  end.QuadPart = static_cast<LONGLONG>(n);
  if (!SetFilePointerEx(h, end, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) return GetLastError();
  return 0;
}

win_handle make_temp(const std::wstring& folder, std::wstring* name, unsigned long* err) {
  static const wchar_t letters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device rd;
  std::mt19937 pick(rd());
  // The array has 62 characters and a terminator, 63 elements, so the highest index allowed is 61.
  std::uniform_int_distribution<size_t> letter(0, sizeof letters / sizeof letters[0] - 2);
  *err = ERROR_FILE_EXISTS;
  for (int i = 0; i < temp_tries && *err == ERROR_FILE_EXISTS; ++i) {
    std::wstring tail;
    for (int k = 0; k < temp_random_len; ++k) tail += letters[letter(pick)];
    *name = folder + L"\\" + temp_prefix + tail;
    // CREATE_NEW fails when the name exists, so another program's file is never opened. Only that
    // failure draws a new name; any other ends the loop with its code in err.
    HANDLE h = CreateFileW(name->c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      *err = 0;
      return win_handle(h);
    }
    *err = GetLastError();
  }
  return {};
}

bool folder_takes_new_file(const std::wstring& folder, unsigned long* err) {
  std::wstring tmp;
  win_handle t = make_temp(folder, &tmp, err);
  if (!t.ok()) return false;
  t.reset();
  DeleteFileW(tmp.c_str());
  return true;
}

void remove_stale_temps(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  std::wstring pattern = folder + L"\\" + temp_prefix + L"??????";
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME now_ft{};
  GetSystemTimeAsFileTime(&now_ft);
  ULARGE_INTEGER now{};
  now.LowPart = now_ft.dwLowDateTime;
  now.HighPart = now_ft.dwHighDateTime;
  do {
    if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      continue;
    std::wstring tail = found.cFileName + (sizeof temp_prefix / sizeof temp_prefix[0] - 1);
    // The search pattern can also match names with fewer characters, so the length is checked
    // exactly.
    if (tail.size() != temp_random_len) continue;
    ULARGE_INTEGER written{};
    written.LowPart = found.ftLastWriteTime.dwLowDateTime;
    written.HighPart = found.ftLastWriteTime.dwHighDateTime;
    if (now.QuadPart - written.QuadPart >= stale_100ns)
      DeleteFileW((folder + L"\\" + found.cFileName).c_str());
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace win_store
