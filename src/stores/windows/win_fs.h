// The file tools of the Windows score store: opening the score file, the
// lock, the file's identity, whole reads and writes from the start, and the
// temporary files beside it. Errors are Windows error codes (0: none).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/windows/handle.h"

namespace win_store {

struct win_opened {
  win_handle h;
  unsigned long err = 0;  // why h is not open: ERROR_FILE_NOT_FOUND when there is no file
  bool writable = false;
};

// Opens the score file to read it and, when it can, to write it too, always
// sharing it with other readers and writers.
// Refuses what is not a plain file (a folder, a device).
win_opened open_score_file(const std::wstring& path, bool want_write);

// Takes the exclusive lock on the save's byte (score_save::lock_byte) once,
// without waiting: 0, ERROR_LOCK_VIOLATION while another game holds it, or
// another error.
unsigned long try_lock_scores(HANDLE h);
// True when the name no longer leads to the open file: a game of another
// system (Linux on the same disk) renamed a new file over it.
bool replaced(HANDLE h, const std::wstring& path);

unsigned long read_start(HANDLE h, uint8_t* data, size_t cap, size_t* size);
// Writes all n bytes at offset 0 and ends the file there.
unsigned long write_start(HANDLE h, const uint8_t* data, size_t n);

// Makes a new temporary file of this store's naming in folder, open for
// writing; the caller puts it in place or deletes it.
win_handle make_temp(const std::wstring& folder, std::wstring* name, unsigned long* err);
// Whether a new file can be made in folder, found by making one and
// deleting it at once: Windows' own access check misses shares and
// virtualised folders.
bool folder_takes_new_file(const std::wstring& folder, unsigned long* err);
// Removes this store's old temporary files from folder (killed saves').
void remove_stale_temps(const std::wstring& folder);

}  // namespace win_store
