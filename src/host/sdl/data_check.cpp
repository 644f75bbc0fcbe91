// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/data_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>

#include "base/image_size.h"
#include "host/common/run_game.h"
#include "res/rledat_layout.h"
#include "sys/read_file.h"

namespace host::window {

namespace {

constexpr const char* kOpenFailed = "Failed to open RLEDAT file!";
constexpr long kFirstEntry = rledat::kFirstEntry;
constexpr long kEntryHeader = rledat::kEntryHeaderBytes;
constexpr int kLastEntry = rledat::kEntryCount - 1;

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

DataProblem damaged(const std::string& problem) { return {"Damaged RLEDAT file: " + problem + "!", problem}; }

}  // namespace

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

std::optional<DataProblem> checkDataFile(const std::string& path) {
  std::string reason;
  File f = openData(path, O_RDONLY, "rb", reason);
  if (!f) return DataProblem{kOpenFailed, reason};
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return DataProblem{kOpenFailed, "cannot seek"};
  const long end = std::ftell(f.get());
  if (end < kFirstEntry) return damaged("too short to hold its palette");
  long start = kFirstEntry;
  for (int entry = 0; entry <= kLastEntry; ++entry) {
    const std::string name = "entry " + std::to_string(entry);
    std::uint8_t header[kEntryHeader];
    if (end - start < kEntryHeader || std::fseek(f.get(), start, SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, f.get()) != sizeof header)
      return damaged(name + " lies past the end");
    const rledat::EntryHeader h = rledat::entryHeader(header);
    if (const auto problem = imageSizeProblem(h.width, h.height)) return damaged(name + " " + *problem);
    // The last entry's pixels may end early; the others must be whole, as
    // the entries after them are found by their lengths.
    start += kEntryHeader;
    if (entry < kLastEntry) {
      if (h.length > static_cast<std::uint64_t>(end - start)) return damaged(name + " lies past the end");
      start += static_cast<long>(h.length);
    }
  }
  return std::nullopt;
}

bool reportDataFile(const std::string& path, bool checkWrite, bool& writable) {
  if (const auto problem = checkDataFile(path)) {
    std::fprintf(stderr, "%s\n%s\n", problem->message.c_str(), problemLine(path, problem->reason).c_str());
    return false;
  }
  if (!checkWrite) return true;
  const auto unwritable = unwritableReason(path);
  writable = !unwritable;
  if (unwritable)
    std::fprintf(stderr, "karvosel: high scores will not be saved: %s\n", problemLine(path, *unwritable).c_str());
  return true;
}

std::optional<std::string> unwritableReason(const std::string& path) {
  std::string reason;
  if (!openData(path, O_RDWR, "r+b", reason)) return reason;
  return std::nullopt;
}

}  // namespace host::window
