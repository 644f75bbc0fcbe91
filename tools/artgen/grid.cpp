// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/grid.h"

#include <sstream>
#include <stdexcept>
#include <vector>

namespace art {

namespace {

// Turns text grids into pictures: parseSprite makes a palette-indexed Canvas, parseGlyphs one Mask
// per character. Both split the text with splitLines and walk the lines with a little state, the
// section or the current glyph, collecting rows as strings. Pixels are set only once all lines are
// read, when the size is known. Faults in a line are thrown with its number, which at counts from
// 1.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string at(const std::string& where, std::size_t i) { return where + ":" + std::to_string(i + 1); }

std::uint8_t legendColour(std::istringstream& in, const ArtPalette& palette, const std::string& where) {
  std::string name;
  if (!(in >> name)) throw std::runtime_error(where + ": legend entry without a colour");
  // A word of digits alone is a palette index; anything else is looked up as a name in the
  // palette.
  if (name.find_first_not_of("0123456789") == std::string::npos) {
    const int index = std::stoi(name);
    if (index > 255) throw std::runtime_error(where + ": index " + name + " is beyond 255");
    return static_cast<std::uint8_t>(index);
  }
  const Ramp& ramp = palette.ramp(name);
  int k = 0;
  // With no K after the name the read fails and k is 0, the ramp's first entry. K counts within
  // the ramp, so a ramp of 3 takes 0 to 2.
  if (in >> k) {
    if (k < 0 || k >= ramp.count)
      throw std::runtime_error(where + ": '" + name + "' has no entry " + std::to_string(k));
  }
  return ramp[k];
}

}  // namespace

Canvas parseSprite(std::string_view text, const ArtPalette& palette, const std::string& where) {
  const std::vector<std::string> lines = splitLines(text);
  std::map<char, std::uint8_t> legend;
  std::vector<std::string> rows;
  enum class Section { none, key, pixels } section = Section::none;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Comments and blank lines are skipped here only before the grid: inside it '#' may be a pixel
    // character.
    if (section != Section::pixels && (line.empty() || line[0] == '#')) continue;
    if (section != Section::pixels && line == "legend") {
      section = Section::key;
    } else if (section != Section::pixels && line == "grid") {
      // Nothing leaves this section again, so the legend must be complete before the grid starts;
      // each row is checked against it as it is read.
      section = Section::pixels;
    } else if (section == Section::key) {
      std::istringstream in(line);
      char key = 0;
      in >> key;
      if (legend.count(key)) throw std::runtime_error(at(where, i) + ": '" + key + "' is in the legend twice");
      // The key has already been taken from the stream, so legendColour reads on from the colour.
      legend[key] = legendColour(in, palette, at(where, i));
    } else if (section == Section::pixels) {
      if (line.empty()) continue;
      // The first row sets the width that the others must match.
      if (!rows.empty() && line.size() != rows.front().size())
        throw std::runtime_error(at(where, i) + ": row is " + std::to_string(line.size()) + " wide, not " +
                                 std::to_string(rows.front().size()));
      for (char ch : line)
        if (!legend.count(ch)) throw std::runtime_error(at(where, i) + ": '" + ch + "' is not in the legend");
      rows.push_back(line);
    } else {
      throw std::runtime_error(at(where, i) + ": expected 'legend' or 'grid'");
    }
  }
  if (rows.empty()) throw std::runtime_error(where + ": no grid");
  // By now there is at least one row, all rows are equally long and each character is in the
  // legend, so front() is valid and legend.at cannot throw.
  Canvas out(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      out.set(static_cast<int>(x), static_cast<int>(y), legend.at(rows[y][x]));
  return out;
}

GlyphSheet parseGlyphs(std::string_view text, const std::string& where) {
  const std::vector<std::string> lines = splitLines(text);
  GlyphSheet sheet;
  std::map<char, std::vector<std::string>> rows;
  char current = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // A comment starts with '#' and holds something besides glyph pixels.
    if (line.empty() || (line[0] == '#' && line.find_first_not_of("#.") != std::string::npos)) continue;
    // Seven characters are "glyph " and the one that is named. A space cannot be named, because
    // splitLines strips it and leaves a shorter line.
    if (line.rfind("glyph ", 0) == 0 && line.size() == 7) {
      current = line[6];
      if (rows.count(current)) throw std::runtime_error(at(where, i) + ": glyph '" + current + "' given twice");
      // Creates an empty entry at once, so that a second heading for the character is caught, and
      // a glyph left without rows is reported after the loop.
      rows[current];
      continue;
    }
    if (current == 0) throw std::runtime_error(at(where, i) + ": rows before the first 'glyph'");
    if (line.find_first_not_of("#.") != std::string::npos)
      throw std::runtime_error(at(where, i) + ": glyph rows hold only '#' and '.'");
    std::vector<std::string>& g = rows[current];
    if (!g.empty() && line.size() != g.front().size())
      throw std::runtime_error(at(where, i) + ": glyph rows differ in width");
    g.push_back(line);
  }
  for (const auto& [ch, g] : rows) {
    if (g.empty()) throw std::runtime_error(where + ": glyph '" + std::string(1, ch) + "' has no rows");
    Mask m(static_cast<int>(g.front().size()), static_cast<int>(g.size()));
    for (std::size_t y = 0; y < g.size(); ++y)
      for (std::size_t x = 0; x < g[y].size(); ++x)
        if (g[y][x] == '#') m.put(static_cast<int>(x), static_cast<int>(y));
    sheet[ch] = m;
  }
  return sheet;
}

}  // namespace art
