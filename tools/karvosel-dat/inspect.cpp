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
  using namespace rledat;
  const auto n = [](std::size_t v) { return std::to_string(v); };
  // The entry constants are signed 16-bit numbers; they are made size_t so that they compare and
  // subtract cleanly with the entry number.
  const auto first = [](std::int16_t e) { return static_cast<std::size_t>(e); };
  // The order of these tests matters. Each "less than" below stands for a range whose lower end is
  // set only by the lines before it, so moving a line would give some entries the wrong name.
  if (entry == first(kIntroEntry)) return "intro picture";
  if (entry == first(kTitleEntry)) return "title picture";
  if (entry == first(kInfoPageEntry)) return "information page";
  if (entry == first(kBackdropEntry)) return "level-cleared backdrop";
  // The level is the distance from planetEntry(0), which itself shows as level 0. The subtraction
  // is unsigned, so any entry below that one must already have been named above.
  if (entry < first(kUnusedEntry)) return "planet, level " + n(entry - first(planetEntry(0)));
  if (entry == first(kUnusedEntry)) return "never loaded";
  if (entry < first(kShipEntry)) return "shot, level " + n(entry - first(shotEntry(0)));
  if (entry == first(kShipEntry)) return "ship";
  if (entry == first(kShieldedShipEntry)) return "shielded ship";
  if (entry < first(kFirstExplosionEntry)) return "rock " + n(entry - first(kFirstRockEntry));
  if (entry < first(kScoreListEntry)) return "explosion frame " + n(entry - first(kFirstExplosionEntry));
  if (entry == first(kScoreListEntry)) return "high-score list background";
  if (entry == first(kScoreEntryEntry)) return "high-score entry picture";
  // An entry that no test above matched ends here, such as one numbered past the high-score
  // pictures.
  return "not used by the game";
}

std::string headerText(const std::array<std::uint8_t, rledat::kMagicBytes>& magic) {
  std::string hex, text;
  bool printable = true;
  for (std::uint8_t b : magic) {
    // Room for two hex digits, the blank and the closing zero.
    char h[4];
    std::snprintf(h, sizeof h, "%02X ", b);
    hex += h;
    printable = printable && b >= 0x20 && b < 0x7F;
    text += static_cast<char>(b);
  }
  hex.pop_back();
  // The text form is added only if every byte is printable ASCII: 41 42 would show as 41 42
  // ("AB"), while a single byte outside 0x20 to 0x7E leaves the hex alone.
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
  // VGA intensities have 6 bits, so 63 is the highest. This counts single red, green and blue
  // values, not colours.
  const long aboveRange = std::count_if(palette.begin(), palette.end(), [](std::uint8_t v) { return v > 63; });
  // Each colour takes three bytes, so the 256th starts at 255 * 3 = 765.
  std::printf("palette: 256 colours, game uses 0-254, highest intensity %d%s; colour 0 = %u %u %u, 256th = %u %u %u\n",
              brightest, aboveRange ? (", " + std::to_string(aboveRange) + " values above 63").c_str() : "", palette[0],
              palette[1], palette[2], palette[765], palette[766], palette[767]);

  std::printf("%zu entries:\n  #  use                          size       RLE bytes\n", layout.entries.size());
  bool anyOther = false;
  for (std::size_t i = 0; i < layout.entries.size(); ++i) {
    const dat::EntryInfo& e = layout.entries[i];
    const bool same = archive.sameCoding[i];
    // Remembers whether any row got a star, so that the footnote is printed only when there is
    // something for it to explain.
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
  // The score table is part of the layout, so this command needs neither the decoded pictures nor
  // the comparison of their coding.
  const dat::ArchiveLayout layout = dat::readLayout(dat::readArchiveBytes(file), file);
  std::fputs(dat::formatScoreTable(layout.scores).c_str(), stdout);
  return 0;
}

int resetScores(const std::string& file) {
  std::vector<std::uint8_t> bytes = dat::readArchiveBytes(file);
  dat::readLayout(bytes, file);  // only a sound archive has its tail where we write
  const rledat::ScoreTail shipped = dat::shippedScores();
  // The scores are the last bytes of the file. Overwriting just that many, counted back from the
  // end, keeps the file's length and leaves the header, palette and pictures as they were.
  std::copy(shipped.begin(), shipped.end(), bytes.end() - static_cast<std::ptrdiff_t>(shipped.size()));
  // The whole file is written back, not only its tail. A file that readLayout refuses has thrown
  // before this point and stays untouched.
  dat::writeFileOrThrow(file, bytes);
  std::printf("%s: high scores reset to\n%s", file.c_str(), dat::formatScoreTable(shipped).c_str());
  return 0;
}
