// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/data_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "host/common/run_game.h"
#include "res/rledat_layout.h"
#include "res/rledat_walk.h"
#include "sys/read_file.h"

namespace host::window {

namespace {

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

DataProblem damaged(const std::string& problem) { return {rledat::damagedMessage(problem), problem}; }

// Opened as the game opens it: a regular file only, never waiting on a FIFO.
File openData(const std::string& path, int flags, const char* mode, std::string& reason) {
  sys::ReadError error;
  const int fd = sys::openRegular(path, flags, error);
  if (fd < 0) {
    reason = error.text;
    return nullptr;
  }
  File f(fdopen(fd, mode));
  if (!f) {
    reason = "out of memory";
    close(fd);
  }
  return f;
}

}  // namespace

std::optional<DataProblem> checkDataFile(const std::string& path) {
  std::string reason;
  File f = openData(path, O_RDONLY, "rb", reason);
  if (!f) return DataProblem{rledat::kOpenFailed, reason};
  if (const auto problem = rledat::paletteProblem(f.get())) return damaged(*problem);
  // Each entry found as its load finds it, so that the first problem a
  // game would meet is the one said.
  for (std::int16_t entry = 0; entry < rledat::kEntryCount; ++entry) {
    rledat::EntryPicture picture;
    if (const auto problem = rledat::findEntry(f.get(), entry, picture)) return damaged(*problem);
  }
  return std::nullopt;
}

bool reportDataFile(const std::string& path, bool checkWrite) {
  if (const auto problem = checkDataFile(path)) {
    std::fprintf(stderr, "%s\n%s\n", problem->message.c_str(), problemLine(path, problem->reason).c_str());
    return false;
  }
  if (!checkWrite) return true;
  if (const auto unwritable = unwritableReason(path))
    std::fprintf(stderr, "karvosel: high scores will not be saved: %s\n", problemLine(path, *unwritable).c_str());
  return true;
}

std::optional<std::string> unwritableReason(const std::string& path) {
  std::string reason;
  if (!openData(path, O_RDWR, "r+b", reason)) return reason;
  return std::nullopt;
}

}  // namespace host::window
