// SPDX-License-Identifier: GPL-2.0-or-later
// How the game finds a picture in its data file, and what it says of a
// file it cannot play from: the one walk and the one set of messages,
// shared by the game's reader and by the window, which looks at the file
// this way before it opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace rledat {

// The game's messages for its data file.
inline constexpr char kOpenFailed[] = "Failed to open RLEDAT file!";
inline constexpr char kArchiveName[] = "RLEDAT file";
// "Damaged RLEDAT file: <problem>!"
std::string damagedMessage(const std::string& problem);

// What keeps the open data file from giving its palette ("too short to
// hold its palette", "it is larger than 64 MiB"), or nothing. Leaves the
// position at the end.
std::optional<std::string> paletteProblem(std::FILE* f);

// An entry's picture as its header gives it, known to fit a slot.
struct EntryPicture {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::size_t pixels = 0;
};

// Finds entry `entry` (0 or more) of the open data file as every load
// does, for nothing indexes the entries: from the first, by the lengths in
// their headers, each trusted only as far as the file reaches; then reads
// its header and checks the picture's size. The position is then at the
// entry's codes, which may end early (its missing pixels come out 255).
// What is wrong ("entry 7 lies past the end", "it is larger than 64 MiB"),
// or nothing.
std::optional<std::string> findEntry(std::FILE* f, std::int16_t entry, EntryPicture& picture);

}  // namespace rledat
