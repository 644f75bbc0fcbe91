// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/play_harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "datlib/archive_writer.h"
#include "pc/rom_font.h"
#include "res/rledat_layout.h"

namespace playtest {

// Gives the play tests their input, pictures, screen probes and data files. The input makers
// capture their arguments and touch nothing until the returned Action is called with a machine.
// The probes read display memory through the global pc::machine(), while fillPlaySlots and
// TestArchive::use change the global game state, so both belong before the play code that reads
// it. TestArchive writes a small data file into a directory of its own and deletes that directory
// when the object ends.
Action buttons(int bits) {
  return [bits](pc::Machine& pc) {
    // Bit b stands for button b and all three are set on each call, so buttons(1) holds button 0
    // and also lets go of the other two.
    for (int b = 0; b < 3; ++b) pc.mouse.setButton(b, (bits >> b & 1) != 0);
  };
}

Action mouseAt(int x, int y) {
  // The mouse position counts two units for each screen column but one for each row: mouseAt(150,
  // 80) sets (300, 80).
  return [x, y](pc::Machine& pc) { pc.mouse.setPosition(2 * x, y); };
}

Action motion(int dx, int dy) {
  return [dx, dy](pc::Machine& pc) { pc.mouse.move(dx, dy); };
}

Action key(std::uint8_t scan, std::uint8_t ch) {
  return [scan, ch](pc::Machine& pc) { pc.keyboard.push({scan, ch}); };
}

void fillSlot(Image& slot, int w, int h, std::uint8_t colour) {
  // The old pixels are freed first, so the slot must hold null or a block from malloc, and can be
  // filled again and again.
  std::free(slot.pixels);
  slot.width = static_cast<std::int16_t>(w);
  slot.height = static_cast<std::int16_t>(h);
  slot.loaded = 1;
  slot.pixels = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
  std::memset(slot.pixels, colour, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
}

// The offset wraps as a 16-bit one: (0, 205) gives 65600, which reads byte 64.
std::uint8_t pixel(int x, int y) { return pc::machine().vga.memory()[(y * 320 + x) & 0xFFFF]; }

int countColour(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += pixel(x, y) == colour;
  return n;
}

bool cellShows(int x, int y, std::uint8_t code, std::uint8_t fg, std::uint8_t bg) {
  for (int r = 0; r < 8; ++r) {
    // Codes from 128 up have no glyph here, so such a cell must be plain background.
    const std::uint8_t bits = code < 128 ? pc::kRomFont[code * 8 + r] : 0;
    for (int c = 0; c < 8; ++c) {
      // Bit 7 is the leftmost column.
      const std::uint8_t want = (bits >> (7 - c) & 1) != 0 ? fg : bg;
      if (pixel(x + c, y + r) != want) return false;
    }
  }
  return true;
}

void fillPlaySlots() {
  fillSlot(game.shipImages[0], 40, 30, 60);
  fillSlot(game.shipImages[1], 44, 32, 61);
  for (int v = 0; v < 5; ++v) fillSlot(game.rockImages[v], 27, 22, static_cast<std::uint8_t>(70 + v));
  for (int k = 0; k < 5; ++k) fillSlot(game.explosionImages[k], 27, 22, static_cast<std::uint8_t>(80 + k));
  fillSlot(game.shotImage, 19, 10, 90);
  // These limits, 280 and 170, follow from the 40x30 ship above and must change with it.
  game.shipMaxX = 320 - 40;
  game.shipMaxY = 200 - 30;
}

std::vector<std::uint8_t> tailBytes(const std::vector<TailEntry>& entries) {
  std::vector<std::uint8_t> tail(entries.size() * rledat::kScoreRecordBytes);
  for (std::size_t i = 0; i < entries.size(); ++i)
    rledat::putRecord(tail.data() + i * rledat::kScoreRecordBytes, entries[i].initials, entries[i].units,
                      entries[i].mark);
  return tail;
}

TestArchive::TestArchive(const std::vector<std::uint8_t>& tail) {
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "karvosel-test-XXXXXX").string();
  // mkdtemp writes the final name over the six X's in place, so pattern is the directory
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary directory");
  dir_ = pattern;
  path_ = dir_ + "/KARVOSEL.DAT";
  rledat::ScoreTail scores{};
  std::copy_n(tail.begin(), std::min(tail.size(), scores.size()), scores.begin());
  std::vector<std::uint8_t> bytes = dat::serialize(testfiles::smallArchive(scores));
  // A tail of another length than the table's stands in its place as given.
  bytes.resize(rledat::scoreTailOffset(bytes.size()));
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  std::ofstream(path_, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TestArchive::~TestArchive() {
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<std::uint8_t> TestArchive::bytes() const { return readFile(path_); }

void TestArchive::use() const { game.dataFileName = path_.c_str(); }

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace playtest
