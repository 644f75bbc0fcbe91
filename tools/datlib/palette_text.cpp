// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/palette_text.h"

#include "datlib/data_error.h"
#include "datlib/text_lines.h"

namespace dat {

// Converts between the flat palette array and text with one "r g b" line per colour, in index
// order. The writer prints the bytes as they are, while the parser refuses any above 63, so a
// palette with larger bytes can be written out but not read back.
std::string formatPalette(const rledat::PaletteBytes& palette) {
  std::string text;
  for (std::size_t i = 0; i < rledat::kPaletteBytes; i += 3)
    text +=
        std::to_string(palette[i]) + " " + std::to_string(palette[i + 1]) + " " + std::to_string(palette[i + 2]) + "\n";
  return text;
}

rledat::PaletteBytes parsePalette(const std::string& text, const std::string& name) {
  rledat::PaletteBytes palette{};
  std::size_t triples = 0;
  forEachDataLine(text, [&](int line, const std::vector<std::string>& words) {
    const std::string where = name + " line " + std::to_string(line);
    // Tested before anything is stored, so a 257th line cannot write past the array.
    if (triples == rledat::kPaletteColours) throw DataError(where + ": more than 256 colours");
    if (words.size() != 3) throw DataError(where + ": expected three numbers \"r g b\"");
    for (std::size_t c = 0; c < 3; ++c) {
      std::int64_t v = 0;
      if (!parseNumber(words[c], 0, 255, v)) throw DataError(where + ": \"" + words[c] + "\" is not a number 0 to 63");
      if (v > 63) throw DataError(where + ": \"" + words[c] + "\" is above 63 (the VGA keeps six bits of each)");
      // The green of colour 2 lands at 2 * 3 + 1 = 7.
      palette[triples * 3 + c] = static_cast<std::uint8_t>(v);
    }
    ++triples;
  });
  if (triples != rledat::kPaletteColours)
    throw DataError(name + ": " + std::to_string(triples) + " colours, expected 256");
  return palette;
}

}  // namespace dat
