// SPDX-License-Identifier: GPL-2.0-or-later
// The whole data file: palette, entries 0 to 33 in the game's order, and the
// shipped high-score tail.
#pragma once
#include <string>
#include <vector>

#include "artgen/art_set.h"
#include "datlib/archive_writer.h"

namespace art {

struct NamedPicture {
  std::string name;
  Canvas canvas;
};

struct BuiltArchive {
  dat::Archive archive;
  std::vector<NamedPicture> pictures;  // entry i is pictures[i]
};

// Draws every entry and checks what the game relies on (sizes, the colours
// it paints by number); throws std::runtime_error when something is off.
BuiltArchive paintArchive(const ArtSet& art);

}  // namespace art
