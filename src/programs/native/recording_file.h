// The file that --record writes: checked before the game starts, so that a
// name that cannot be written stops the program at once, but a regular file
// is written only once the window is open, so that a run stopped before
// then leaves no new file behind and an existing file as it was. Each piece
// is written whole or not at all.
#pragma once

#include <string>

#include "os/unique_fd.h"

class recording_file {
 public:
  recording_file() = default;
  recording_file(const recording_file&) = delete;
  recording_file& operator=(const recording_file&) = delete;
  // Removes the file if open made it and nothing was ever written to it.
  ~recording_file();

  // Makes the file, or opens an existing one without emptying it. false,
  // with errno set, when it cannot be written.
  bool open(const std::string& path);
  // Keeps text until the file goes live, then writes it there. false, with
  // errno set, when the write fails.
  bool add(const std::string& text);
  // Empties the file and writes what was kept; later writes go straight in.
  bool go_live();
  bool live() const { return live_; }

 private:
  bool put(const std::string& text);

  std::string path_;
  unique_fd fd_;
  bool made_ = false;  // open created the file
  bool live_ = false;
  std::string kept_;
};
