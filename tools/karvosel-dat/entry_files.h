// SPDX-License-Identifier: GPL-2.0-or-later
// The files of an extracted archive in its folder.
#pragma once
#include <map>
#include <string>

#include "datlib/archive_writer.h"

// DIR/NAME.
std::string pathIn(const std::string& dir, const std::string& name);

// "entry-07.png": the name extract gives entry 7.
std::string entryFileName(std::size_t entry, const char* extension);

// Every file of the folder named entry-N.png or entry-N.pcx, by number and
// then by name. DataError if the folder cannot be read.
std::multimap<long, std::string> findEntryFiles(const std::string& dir);

// The picture of an entry file: an 8-bit indexed PNG, or a 256-colour PCX
// read with the game's PCX reader. DataError for anything else. A PNG of
// any kind has its colours mapped to `palette`'s indices, and one with a
// colour the palette lacks is refused.
dat::Picture readEntryPicture(const std::string& path, const rledat::PaletteBytes& palette);
