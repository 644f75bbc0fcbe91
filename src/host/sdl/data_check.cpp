// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/data_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

namespace host::window {

namespace {

constexpr const char* kOpenFailed = "Failed to open RLEDAT file!";
constexpr long kFirstEntry = 776;  // the header with the palette
constexpr long kEntryHeader = 8;   // length, last column, last row
constexpr int kLastEntry = 33;

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

DataProblem damaged(const std::string& problem) { return {"Damaged RLEDAT file: " + problem + "!", problem}; }

std::uint32_t little(const std::uint8_t* b, int n) {
  std::uint32_t v = 0;
  for (int k = n - 1; k >= 0; --k) v = v << 8 | b[k];
  return v;
}

}  // namespace

std::string problemLine(const std::string& path, const std::string& reason) { return path + ": " + reason; }

std::optional<DataProblem> checkDataFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return DataProblem{kOpenFailed, std::strerror(EISDIR)};
  errno = 0;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return DataProblem{kOpenFailed, std::strerror(errno ? errno : ENOENT)};
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return DataProblem{kOpenFailed, std::strerror(errno)};
  const long end = std::ftell(f.get());
  if (end < kFirstEntry) return damaged("too short to hold its palette");
  long start = kFirstEntry;
  for (int entry = 0; entry <= kLastEntry; ++entry) {
    const std::string name = "entry " + std::to_string(entry);
    std::uint8_t header[kEntryHeader];
    if (end - start < kEntryHeader || std::fseek(f.get(), start, SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, f.get()) != sizeof header)
      return damaged(name + " lies past the end");
    const std::uint32_t length = little(header, 4);
    const long width = static_cast<std::int16_t>(little(header + 4, 2)) + 1L;
    const long height = static_cast<std::int16_t>(little(header + 6, 2)) + 1L;
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0) return damaged(name + " has no pixels (" + size + ")");
    if (width > INT16_MAX || height > INT16_MAX || width * height > 65535) return damaged(name + " is too large (" + size + ", more than 65535 pixels)");
    // The last entry's pixels may end early; the others must be whole, as
    // the entries after them are found by their lengths.
    start += kEntryHeader;
    if (entry < kLastEntry) {
      if (length > static_cast<std::uint64_t>(end - start)) return damaged(name + " lies past the end");
      start += static_cast<long>(length);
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
  errno = 0;
  File f(std::fopen(path.c_str(), "r+b"));
  if (!f) return std::string(std::strerror(errno ? errno : EACCES));
  return std::nullopt;
}

}  // namespace host::window
