// SPDX-License-Identifier: GPL-2.0-or-later
// The data tool's text files on any text: the first byte picks the parser
// (manifest.txt, palette.txt, scores.txt), the rest is the file. What a
// parser accepts must be written out by its formatter as text that parses
// back to the same; a refusal must name the file.
#include <string>

#include "datlib/data_error.h"
#include "datlib/manifest.h"
#include "datlib/palette_text.h"
#include "datlib/score_text.h"
#include "support.h"

namespace {

bool sameManifest(const dat::Manifest& a, const dat::Manifest& b) {
  if (a.magic != b.magic || a.word6 != b.word6 || a.entries.size() != b.entries.size()) return false;
  for (std::size_t i = 0; i < a.entries.size(); ++i)
    if (a.entries[i].width != b.entries[i].width || a.entries[i].height != b.entries[i].height) return false;
  return true;
}

template <class Parse, class Format, class Same>
void roundTrip(const std::string& text, const char* name, Parse parse, Format format, Same same) {
  try {
    const auto parsed = parse(text, name);
    const std::string written = format(parsed);
    try {
      if (!same(parse(written, name), parsed)) fuzz::broken(std::string(name) + " reads back otherwise");
    } catch (const dat::DataError& e) {
      fuzz::broken(std::string(name) + " as written is refused: " + e.what());
    }
  } catch (const dat::DataError& e) {
    if (std::string(e.what()).rfind(name, 0) != 0) fuzz::broken("a refusal that does not name " + std::string(name));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: roundTrip(text, "manifest.txt", dat::parseManifest, dat::formatManifest, sameManifest); break;
    case 1:
      roundTrip(text, "palette.txt", dat::parsePalette, dat::formatPalette,
                [](const auto& a, const auto& b) { return a == b; });
      break;
    default:
      roundTrip(text, "scores.txt", dat::parseScoreFile, dat::formatScoreFile,
                [](const auto& a, const auto& b) { return a == b; });
      break;
  }
  return 0;
}
