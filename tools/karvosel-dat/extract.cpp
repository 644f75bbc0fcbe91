// SPDX-License-Identifier: GPL-2.0-or-later
// extract: the archive as files that people can edit and build can read.
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>

#include "commands.h"
#include "datlib/archive_reader.h"
#include "datlib/data_error.h"
#include "datlib/file_bytes.h"
#include "datlib/manifest.h"
#include "datlib/palette_text.h"
#include "datlib/png_io.h"
#include "datlib/score_text.h"
#include "entry_files.h"

namespace {

void writeText(const std::string& path, const std::string& text) {
  dat::writeFileOrThrow(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

int extractArchive(const std::string& file, const std::string& dir) {
  // Everything is read and checked before anything is written.
  const dat::ArchiveFile source = dat::readArchive(file);
  const dat::Archive& archive = source.archive;

  std::error_code ec;
  // A folder that already exists is no error here, so an archive can be extracted over an earlier
  // run.
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir))
    throw dat::DataError("cannot make the folder " + dir + (ec ? ": " + ec.message() : ": a file is in the way"));

  dat::Manifest manifest;
  manifest.magic = archive.magic;
  manifest.word6 = archive.word6;
  // The names written in this run, which the last loop uses to tell them from files that were
  // already there.
  std::set<std::string> written;
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    const dat::Picture& picture = archive.entries[i];
    // Sizes go in by entry number, so line i of the manifest's entries belongs to the file named
    // after i.
    manifest.entries.push_back({picture.width, picture.height});
    const std::string name = entryFileName(i, "png");
    dat::writeFileOrThrow(pathIn(dir, name), dat::encodeIndexedPng(picture, archive.palette));
    written.insert(name);
    // sameCoding runs parallel to the entries. A difference is only noted on stderr; the picture
    // has been written all the same and the exit status stays 0.
    if (!source.sameCoding[i])
      std::fprintf(stderr,
                   "karvosel-dat: note: entry %zu is coded otherwise than build codes it; build will give the same "
                   "picture in other bytes\n",
                   i);
  }
  writeText(pathIn(dir, "palette.txt"), dat::formatPalette(archive.palette));
  // Every colour once, 16 x 16: what an editor's "remap to these colours"
  // takes, so that a picture changed there builds again.
  dat::Picture swatch{16, 16, {}};
  // Pixel i has index i, row by row: index 37 lands in row 2, column 5, both counted from 0.
  for (int i = 0; i < 256; ++i) swatch.pixels.push_back(static_cast<std::uint8_t>(i));
  dat::writeFileOrThrow(pathIn(dir, "palette.png"), dat::encodeIndexedPng(swatch, archive.palette));
  writeText(pathIn(dir, "scores.txt"), dat::formatScoreFile(archive.scores));
  writeText(pathIn(dir, "manifest.txt"), dat::formatManifest(manifest));

  // The folder is searched only after the writing, so the search finds this run's files as well as
  // older ones. An entry-03.pcx left beside the new entry-03.png is reported here, but not
  // deleted. palette.png does not begin with "entry-" and so never turns up.
  for (const auto& [number, name] : findEntryFiles(dir))
    if (!written.count(name))
      std::fprintf(stderr,
                   "karvosel-dat: warning: %s was there before and is not entry %ld of %s; build will refuse it\n",
                   pathIn(dir, name).c_str(), number, file.c_str());
  std::printf("%s: %zu entries, palette (text and swatch), scores and manifest written to %s\n", file.c_str(),
              archive.entries.size(), dir.c_str());
  return 0;
}
