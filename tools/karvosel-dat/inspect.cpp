// SPDX-License-Identifier: GPL-2.0-or-later
// list and scores: what the data file holds, and its high-score tail.
#include <algorithm>
#include <cstdio>
#include <string>

#include "commands.h"
#include "datlib/archive_reader.h"
#include "datlib/file_bytes.h"
#include "datlib/score_text.h"
#include "datlib/shipped_scores.h"

namespace {

// What the game uses each entry for.
std::string entryUse(std::size_t entry) {
  const auto n = [](std::size_t v) { return std::to_string(v); };
  if (entry == 0) return "intro picture";
  if (entry == 1) return "title picture";
  if (entry == 2) return "information page";
  if (entry == 3) return "level-cleared backdrop";
  if (entry <= 10) return "planet, level " + n(entry - 2);
  if (entry == 11) return "never loaded";
  if (entry <= 19) return "shot, level " + n(entry - 11);
  if (entry == 20) return "ship";
  if (entry == 21) return "shielded ship";
  if (entry <= 26) return "rock " + n(entry - 22);
  if (entry <= 31) return "explosion frame " + n(entry - 27);
  if (entry == 32) return "high-score list background";
  if (entry == 33) return "high-score entry picture";
  return "not used by the game";
}

std::string headerText(const std::array<std::uint8_t, 6>& magic) {
  std::string hex, text;
  bool printable = true;
  for (std::uint8_t b : magic) {
    char h[4];
    std::snprintf(h, sizeof h, "%02X ", b);
    hex += h;
    printable = printable && b >= 0x20 && b < 0x7F;
    text += static_cast<char>(b);
  }
  hex.pop_back();
  return printable ? hex + " (\"" + text + "\")" : hex;
}

}  // namespace

int listArchive(const std::string& file) {
  const dat::ArchiveFile archive = dat::readArchive(file);
  const dat::ArchiveLayout& layout = archive.layout;
  std::printf("%s: %zu bytes, header %s, word at 6: %u\n", file.c_str(), archive.bytes.size(),
              headerText(layout.magic).c_str(), layout.word6);

  const auto& palette = archive.archive.palette;
  const int brightest = *std::max_element(palette.begin(), palette.end());
  const long aboveRange = std::count_if(palette.begin(), palette.end(), [](std::uint8_t v) { return v > 63; });
  std::printf("palette: 256 colours, game uses 0-254, highest intensity %d%s; colour 0 = %u %u %u, 256th = %u %u %u\n",
              brightest, aboveRange ? (", " + std::to_string(aboveRange) + " values above 63").c_str() : "", palette[0],
              palette[1], palette[2], palette[765], palette[766], palette[767]);

  std::printf("%zu entries:\n  #  use                          size       RLE bytes\n", layout.entries.size());
  bool anyOther = false;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const dat::EntryInfo& e = layout.entries[i];
    const bool same = archive.sameCoding[i];
    anyOther = anyOther || !same;
    const std::string size = std::to_string(e.width) + " x " + std::to_string(e.height);
    std::printf("%3zu  %-28s %-9s %10u%s\n", i, entryUse(i).c_str(), size.c_str(), e.rleLength, same ? "" : " *");
  }
  if (anyOther)
    std::printf("* coded otherwise than build codes it: extract and build keep the picture, not the bytes\n");
  std::printf("high scores:\n%s", dat::formatScoreTable(layout.scores).c_str());
  return 0;
}

int showScores(const std::string& file) {
  const dat::ArchiveLayout layout = dat::readLayout(dat::readFileBytes(file), file);
  std::fputs(dat::formatScoreTable(layout.scores).c_str(), stdout);
  return 0;
}

int resetScores(const std::string& file) {
  std::vector<std::uint8_t> bytes = dat::readFileBytes(file);
  dat::readLayout(bytes, file);  // only a sound archive has its tail where we write
  const std::array<std::uint8_t, 80> shipped = dat::shippedScores();
  std::copy(shipped.begin(), shipped.end(), bytes.end() - static_cast<std::ptrdiff_t>(shipped.size()));
  dat::writeFileOrThrow(file, bytes);
  std::printf("%s: high scores reset to\n%s", file.c_str(), dat::formatScoreTable(shipped).c_str());
  return 0;
}
