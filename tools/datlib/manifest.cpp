// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/manifest.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "base/image_size.h"
#include "datlib/data_error.h"
#include "datlib/text_lines.h"

namespace dat {

// Turns a Manifest into the text of manifest.txt and back. Parsing goes line by line and throws at
// the first bad one; only after the last line does it check that header and word6 were seen. Entry
// lines must come in order, because an entry's place in the vector is its number. The header and
// word6 lines may stand anywhere, and if one is repeated the last counts.
std::string formatManifest(const Manifest& manifest) {
  std::string text =
      "# karvosel-dat manifest: the archive's header bytes, the word at offset 6,\n"
      "# and its entries as \"entry NUMBER WIDTH HEIGHT\".\n"
      "header";
  for (std::uint8_t b : manifest.magic) {
    // A space, two digits and the terminator fill the four bytes exactly.
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02X", b);
    text += hex;
  }
  text += "\nword6 " + std::to_string(manifest.word6) + "\n";
  for (std::size_t i = 0; i < manifest.entries.size(); ++i)
    text += "entry " + std::to_string(i) + " " + std::to_string(manifest.entries[i].width) + " " +
            std::to_string(manifest.entries[i].height) + "\n";
  return text;
}

Manifest parseManifest(const std::string& text, const std::string& name) {
  Manifest manifest;
  bool haveHeader = false;
  bool haveWord = false;
  forEachDataLine(text, [&](int line, const std::vector<std::string>& words) {
    const std::string where = name + " line " + std::to_string(line);
    const std::string& key = words[0];
    if (key == "header") {
      if (words.size() != rledat::kMagicBytes + 1) throw DataError(where + ": expected \"header\" and six hex bytes");
      for (std::size_t i = 0; i < rledat::kMagicBytes; ++i) {
        const std::string& hex = words[i + 1];
        // Testing the length and both digits first keeps stoul from throwing its own exception and
        // from accepting forms such as "+5".
        if (hex.size() != 2 || !std::isxdigit(static_cast<unsigned char>(hex[0])) ||
            !std::isxdigit(static_cast<unsigned char>(hex[1])))
          throw DataError(where + ": \"" + hex + "\" is not a hex byte");
        manifest.magic[i] = static_cast<std::uint8_t>(std::stoul(hex, nullptr, 16));
      }
      haveHeader = true;
    } else if (key == "word6") {
      std::int64_t v = 0;
      if (words.size() != 2 || !parseNumber(words[1], 0, 65535, v))
        throw DataError(where + ": expected \"word6\" and a number 0 to 65535");
      manifest.word6 = static_cast<std::uint16_t>(v);
      haveWord = true;
    } else if (key == "entry") {
      std::int64_t number = 0, width = 0, height = 0;
      if (words.size() != 4 || !parseNumber(words[1], 0, INT16_MAX, number) ||
          !parseNumber(words[2], 1, kMaxImagePixels, width) || !parseNumber(words[3], 1, kMaxImagePixels, height))
        throw DataError(where + ": expected \"entry NUMBER WIDTH HEIGHT\"");
      // With entries 0 and 1 stored, only number 2 passes here, so a gap, a repeat or a swapped
      // pair is refused.
      if (number != static_cast<std::int64_t>(manifest.entries.size()))
        throw DataError(where + ": entry " + std::to_string(number) + " where entry " +
                        std::to_string(manifest.entries.size()) + " was due");
      // The ranges above bound each side on its own; this judges the two together, before they are
      // narrowed to int.
      if (const auto problem = imageSizeProblem(width, height))
        throw DataError(where + ": entry " + std::to_string(number) + " " + *problem);
      manifest.entries.push_back({static_cast<int>(width), static_cast<int>(height)});
    } else {
      throw DataError(where + ": unknown line \"" + key + "\"");
    }
  });
  if (!haveHeader) throw DataError(name + ": no \"header\" line");
  if (!haveWord) throw DataError(name + ": no \"word6\" line");
  return manifest;
}

}  // namespace dat
