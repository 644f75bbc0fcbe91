// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score tail of any file: read, listed as the title menu lists it,
// one entry inserted, written back and read again. Input: three initials,
// the points (32-bit little-endian) and the level mark of the new entry,
// then the data file.
#include <cstring>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "gfx/gfx.h"
#include "screens/screens.h"
#include "support.h"

namespace {

constexpr std::size_t kEntryBytes = 8;
constexpr std::size_t kTail = 80;

std::int32_t le32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

void checkTerminators() {
  for (int i = 0; i < 10; ++i)
    if (game.highScores.initials[i][3] != 0) fuzz::broken("initials " + std::to_string(i) + " lost their end");
}

// The tail holds the table as its records say, and nothing before it moved.
void checkWritten(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
  const std::size_t at = before.size() >= kTail ? before.size() - kTail : 0;
  if (after.size() != at + kTail)
    fuzz::broken("a file of " + std::to_string(before.size()) + " bytes became " + std::to_string(after.size()));
  if (at > 0 && std::memcmp(before.data(), after.data(), at) != 0) fuzz::broken("bytes before the tail changed");
  const HighScoreTable& t = game.highScores;
  for (int i = 0; i < 10; ++i) {
    const std::uint8_t* r = after.data() + at + kEntryBytes * i;
    if (std::memcmp(r, t.initials[i], 3) != 0 || le32(r + 3) != t.points[i] / 500 ||
        r[7] != static_cast<std::uint8_t>(t.levelMarks[i]))
      fuzz::broken("record " + std::to_string(i) + " is not the table's entry");
  }
}

// Reading back gives the table again, the points rounded to whole 500s.
void checkReadBack(const HighScoreTable& written) {
  const HighScoreTable& t = game.highScores;
  for (int i = 0; i < 10; ++i) {
    if (std::memcmp(t.initials[i], written.initials[i], 4) != 0 || t.levelMarks[i] != written.levelMarks[i] ||
        t.points[i] != written.points[i] / 500 * 500)
      fuzz::broken("entry " + std::to_string(i) + " read back differs");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kEntryBytes) return 0;
  fuzz::powerOnOnce();
  char initials[3];
  std::memcpy(initials, data, 3);
  const std::int32_t points = le32(data + 3);
  const char mark = static_cast<char>(data[7]);
  const std::vector<std::uint8_t> file(data + kEntryBytes, data + size);
  const std::string& path = fuzz::writeInput(file.data(), file.size());

  game.highScores = HighScoreTable{};
  if (!fuzz::survives([&] { readHighScores(path.c_str()); })) fuzz::broken("a readable file was refused");
  checkTerminators();
  drawHighScoreRows();
  insertHighScore(initials, points, mark);
  checkTerminators();
  if (!fuzz::survives([&] { writeHighScores(path.c_str()); })) fuzz::broken("a writable file was refused");
  checkWritten(file, fuzz::readFile(path));

  const HighScoreTable written = game.highScores;
  game.highScores = HighScoreTable{};
  readHighScores(path.c_str());
  checkReadBack(written);
  return 0;
}
