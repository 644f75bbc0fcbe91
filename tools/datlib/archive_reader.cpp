// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/archive_reader.h"

#include <algorithm>
#include <cstdlib>

#include "base/image_size.h"
#include "datlib/data_error.h"
#include "datlib/file_bytes.h"
#include "res/image_file.h"

namespace dat {

// Takes an archive apart in two stages. The first checks the bytes, copies out the fixed parts and
// walks the entries, noting where each lies; the second reads a file, runs that walk, then decodes
// each entry at its noted offset. Decoding does not check the offsets again, so it relies on the
// walk having thrown DataError for anything that does not fit.
ArchiveLayout readLayout(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  // The size of an archive with no entries. The fixed-offset copies below rely on this check to
  // stay inside the buffer.
  constexpr std::size_t kLeast = rledat::kFirstEntry + rledat::kScoreTailBytes;
  if (bytes.size() < kLeast)
    throw DataError(name + ": too short for an RLEDAT archive (" + std::to_string(bytes.size()) +
                    " bytes; header, palette and score table alone take " + std::to_string(kLeast) + ")");
  ArchiveLayout layout;
  std::copy_n(bytes.begin(), layout.magic.size(), layout.magic.begin());
  layout.word6 = static_cast<std::uint16_t>(rledat::le16(bytes.data() + rledat::kWordOffset));
  std::copy_n(bytes.begin() + rledat::kPaletteOffset, rledat::kPaletteBytes, layout.palette.begin());
  // The score table is found from the file's end, and its start is the limit for the walk, so it
  // must be known first.
  const std::size_t tableStart = rledat::scoreTailOffset(bytes.size());
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(tableStart), rledat::kScoreTailBytes, layout.scores.begin());

  std::size_t at = rledat::kFirstEntry;
  while (at < tableStart) {
    const std::string entry = name + ": entry " + std::to_string(layout.entries.size());
    if (tableStart - at < rledat::kEntryHeaderBytes)
      throw DataError(entry + " at offset " + std::to_string(at) + " has only " + std::to_string(tableStart - at) +
                      " bytes before the score table, less than its 8-byte header");
    const rledat::EntryHeader header = rledat::entryHeader(bytes.data() + at);
    EntryInfo info;
    info.offset = at;
    info.rleLength = header.length;
    info.width = static_cast<int>(header.width);
    info.height = static_cast<int>(header.height);
    // Compared by subtraction, which cannot wrap because the header was just found to fit. With 20
    // bytes left, a length of 12 ends exactly at the table and finishes the loop, while 13 throws.
    if (info.rleLength > tableStart - at - rledat::kEntryHeaderBytes)
      throw DataError(entry + " at offset " + std::to_string(at) + " claims " + std::to_string(info.rleLength) +
                      " bytes of data, which run past the start of the score table at offset " +
                      std::to_string(tableStart));
    if (const auto problem = imageSizeProblem(info.width, info.height)) throw DataError(entry + " " + *problem);
    layout.entries.push_back(info);
    // Tested after adding, so 32767 entries pass and the next one throws.
    if (layout.entries.size() > INT16_MAX) throw DataError(name + ": more entries than the game can number");
    at += rledat::kEntryHeaderBytes + info.rleLength;
  }
  return layout;
}

ArchiveFile readArchive(const std::string& path) {
  ArchiveFile file;
  file.bytes = readArchiveBytes(path);
  file.layout = readLayout(file.bytes, path);
  Archive& archive = file.archive;
  archive.magic = file.layout.magic;
  archive.word6 = file.layout.word6;
  archive.scores = file.layout.scores;
  // As the game loads it: the bytes as they are, the 256th triple too.
  archive.palette = file.layout.palette;

  // Each entry decoded where the walk found it, by the game's decoder: as
  // in the game, its codes may run on past its length, up to the file's end.
  const std::uint8_t* const fileEnd = file.bytes.data() + file.bytes.size();
  for (const EntryInfo& info : file.layout.entries) {
    Picture picture;
    picture.width = info.width;
    picture.height = info.height;
    // The walk has already refused sizes the game cannot load, so this allocation is bounded by
    // that check.
    picture.pixels.resize(static_cast<std::size_t>(info.width) * static_cast<std::size_t>(info.height));
    const std::uint8_t* at = file.bytes.data() + info.offset + rledat::kEntryHeaderBytes;
    // The source hands over one byte per call and -1 once the file is used up; the pixel count
    // tells the decoder how much to fill.
    decodeRleFrom([&] { return at < fileEnd ? int{*at++} : -1; }, picture.pixels.data(), picture.pixels.size());

    const auto stored = file.bytes.begin() + static_cast<std::ptrdiff_t>(info.offset + rledat::kEntryHeaderBytes);
    const std::vector<std::uint8_t> coded = encodeRle(picture.pixels.data(), picture.pixels.size());
    // With both ends given, equal compares lengths too, so a coding that is merely a prefix of the
    // stored data counts as different. The flags stay in entry order.
    file.sameCoding.push_back(std::equal(coded.begin(), coded.end(), stored, stored + info.rleLength));
    archive.entries.push_back(std::move(picture));
  }
  return file;
}

}  // namespace dat
