// A Windows file handle that closes itself.
#pragma once

#include <windows.h>

// Sole owner of a HANDLE: a move takes it over and leaves INVALID_HANDLE_VALUE behind, so that one
// object closes it.
class win_handle {
 public:
  win_handle() = default;
  explicit win_handle(HANDLE h) : h_(h) {}
  ~win_handle() { reset(); }
  win_handle(const win_handle&) = delete;
  win_handle& operator=(const win_handle&) = delete;
  win_handle(win_handle&& o) noexcept : h_(o.h_) { o.h_ = INVALID_HANDLE_VALUE; }
  win_handle& operator=(win_handle&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = INVALID_HANDLE_VALUE;
    }
    return *this;
  }

  HANDLE get() const { return h_; }
  // Windows calls report failure in either form: CreateFileW returns INVALID_HANDLE_VALUE,
  // CreateEventW null. Neither may be closed.
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  void reset() {
    if (ok()) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_ = INVALID_HANDLE_VALUE;
};
