// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/art_set.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace art {

// Reads art files whole and passes each text to its parser, with a folder-relative name for error
// messages. loadArtSet reads the palette and logo up front; a sprite is read on each call and
// finds its colours in that palette, so dir and palette must be set first.
std::string readTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Canvas ArtSet::sprite(const std::string& name) const {
  const std::string path = dir + "/sprites/" + name + ".txt";
  return parseSprite(readTextFile(path), palette, "sprites/" + name + ".txt");
}

ArtSet loadArtSet(const std::string& dir) {
  ArtSet set;
  set.dir = dir;
  set.palette = ArtPalette::parse(readTextFile(dir + "/palette.txt"), "palette.txt");
  set.logo = parseGlyphs(readTextFile(dir + "/fonts/logo.txt"), "fonts/logo.txt");
  return set;
}

}  // namespace art
