// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files of every entry and of the screens the game builds from them
// (title over stars, planet with its name box, the entry screen over play,
// the filled high-score list), for the artist to look at.
#pragma once
#include <string>

#include "artgen/build_archive.h"

namespace art {

// Returns false if a file cannot be written.
bool writePreviews(const BuiltArchive& built, const std::string& dir);

}  // namespace art
