// SPDX-License-Identifier: GPL-2.0-or-later
// build: the archive from an extracted folder, coded by the same encoder as
// the game's own data file.
#include <cstdio>

#include "commands.h"
#include "datlib/archive_writer.h"
#include "datlib/data_error.h"
#include "datlib/file_bytes.h"
#include "datlib/manifest.h"
#include "datlib/palette_text.h"
#include "datlib/score_text.h"
#include "entry_files.h"

namespace {

// Builds the archive from an extracted folder. The manifest comes first, since it fixes how many
// pictures there must be and their sizes, and the palette before the pictures, since they are read
// against it. Files are matched to entries by number, and the output is written only after every
// input has been accepted, so a bad folder leaves an existing archive as it was.
std::string readText(const std::string& path) {
  const std::vector<std::uint8_t> bytes = dat::readFileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// Each entry of the manifest has exactly one picture file, and no picture
// file is left over.
std::vector<std::string> entryPaths(const std::string& dir, std::size_t count) {
  const std::multimap<long, std::string> files = findEntryFiles(dir);
  std::vector<std::string> paths(count);
  // A multimap keeps files that share a number, so a second picture for an entry turns up here
  // instead of being lost.
  for (const auto& [number, name] : files) {
    // With 3 entries, numbers 0 to 2 pass and 3 is refused. The test also guards the index into
    // paths below.
    if (number < 0 || static_cast<std::size_t>(number) >= count)
      throw dat::DataError(pathIn(dir, name) + ": manifest.txt lists " + std::to_string(count) + " entries (0 to " +
                           std::to_string(static_cast<long>(count) - 1) + "); add the entry there or remove the file");
    std::string& path = paths[static_cast<std::size_t>(number)];
    // A filled slot means an earlier file already claimed this number, for example a png beside a
    // pcx.
    if (!path.empty())
      throw dat::DataError("entry " + std::to_string(number) + " has two pictures: " + path + " and " +
                           pathIn(dir, name));
    path = pathIn(dir, name);
  }
  // Slots still empty after all files were placed are entries without a picture.
  for (std::size_t i = 0; i < count; ++i)
    if (paths[i].empty())
      throw dat::DataError("entry " + std::to_string(i) + " is missing: no " + pathIn(dir, entryFileName(i, "png")) +
                           " or " + pathIn(dir, entryFileName(i, "pcx")));
  return paths;
}

}  // namespace

int buildArchive(const std::string& dir, const std::string& file) {
  const dat::Manifest manifest = dat::parseManifest(readText(pathIn(dir, "manifest.txt")), pathIn(dir, "manifest.txt"));
  dat::Archive archive;
  archive.magic = manifest.magic;
  archive.word6 = manifest.word6;
  archive.palette = dat::parsePalette(readText(pathIn(dir, "palette.txt")), pathIn(dir, "palette.txt"));
  archive.scores = dat::parseScoreFile(readText(pathIn(dir, "scores.txt")), pathIn(dir, "scores.txt"));

  // One path per manifest entry, in entry order, so the same index serves both lists below.
  const std::vector<std::string> paths = entryPaths(dir, manifest.entries.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    dat::Picture picture = readEntryPicture(paths[i], archive.palette);
    const dat::EntrySize& want = manifest.entries[i];
    // The manifest decides the size, so a picture that was resized by accident stops the build.
    if (picture.width != want.width || picture.height != want.height)
      throw dat::DataError(paths[i] + ": " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                           ", but manifest.txt gives entry " + std::to_string(i) + " as " + std::to_string(want.width) +
                           " x " + std::to_string(want.height) + " (change it there to change the size)");
    archive.entries.push_back(std::move(picture));
  }
  dat::writeFileOrThrow(file, dat::serialize(archive));
  std::printf("%s: %zu entries built from %s\n", file.c_str(), archive.entries.size(), dir.c_str());
  // Failures found above leave as a DataError, so this point means success.
  return 0;
}
