// SPDX-License-Identifier: GPL-2.0-or-later
#include "res/rledat_walk.h"

#include "res/image_file.h"
#include "res/rledat_layout.h"

namespace rledat {

namespace {

constexpr long kFirst = kFirstEntry;
constexpr long kHeader = kEntryHeaderBytes;

std::string entryName(long entry) { return "entry " + std::to_string(entry); }
std::string pastTheEnd(long entry) { return entryName(entry) + " lies past the end"; }

// Port: the DOS game read a data file of any size. The save here reads the
// whole file and takes at most kMaxFileBytes, so a larger one is refused
// where it is first opened, before a game is played that could not be kept.
std::optional<std::string> sizeProblem(long fileEnd) {
  if (fileEnd < 0 || static_cast<std::uint64_t>(fileEnd) <= kMaxFileBytes) return std::nullopt;
  return "it is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
}

bool withinFile(long start, std::uint64_t length, long fileEnd) {
  return fileEnd >= start && length <= static_cast<std::uint64_t>(fileEnd - start);
}

}  // namespace

std::string damagedMessage(const std::string& problem) { return damagedFileMessage(kArchiveName, problem); }

std::optional<std::string> paletteProblem(std::FILE* f) {
  const long fileEnd = fileLength(f);
  if (auto problem = sizeProblem(fileEnd)) return problem;
  // All 256 triples must be there, though the last is never used.
  if (fileEnd < kFirst) return "too short to hold its palette";
  return std::nullopt;
}

std::optional<std::string> findEntry(std::FILE* f, std::int16_t entry, EntryPicture& picture) {
  const long fileEnd = fileLength(f);
  if (auto problem = sizeProblem(fileEnd)) return problem;

  std::fseek(f, kWordOffset, SEEK_SET);
  readWord(f);  // read and never used
  std::fseek(f, kFirst, SEEK_SET);

  long start = kFirst;
  for (long skipped = 0; skipped < entry; ++skipped) {
    if (!withinFile(start, kHeader, fileEnd)) return pastTheEnd(skipped);
    const std::uint32_t length = readLong(f);
    if (!withinFile(start + kHeader, length, fileEnd)) return pastTheEnd(skipped);
    std::fseek(f, static_cast<long>(length) + 4, SEEK_CUR);
    start += kHeader + static_cast<long>(length);
  }

  if (!withinFile(start, kHeader, fileEnd)) return pastTheEnd(entry);
  readLong(f);
  const std::int16_t lastColumn = readWord(f);
  const std::int16_t lastRow = readWord(f);
  if (auto problem = pictureSizeProblem(lastColumn, lastRow, entryName(entry))) return problem;
  picture.width = static_cast<std::int16_t>(lastColumn + 1);
  picture.height = static_cast<std::int16_t>(lastRow + 1);
  picture.pixels = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  return std::nullopt;
}

}  // namespace rledat
