// SPDX-License-Identifier: GPL-2.0-or-later
// What the C library keeps for a program run: the random generator's
// state, the file lock held, and why the last file call failed. The PC
// holds it, so that a PC powered on afresh starts with none of the last
// run's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "sys/save_file.h"

namespace pc {

// A file call that failed: the name it was given, and why, as the file
// services put it ("Permission denied", "it is a directory, not a regular
// file").
struct FileFailure {
  std::string path;
  std::string reason;
};

struct CLibrary {
  std::uint32_t randState = 1;  // as after srand(1), the C library's start
  sys::FileLock lock;
  std::string lockName;  // the name lockFile took the lock by
  // The failure of the last file call (fopen, readFile, lockFile,
  // saveFile); none once a later one succeeds. The program's end names it
  // after the game's own message.
  std::optional<FileFailure> fileFailure;
};

}  // namespace pc
