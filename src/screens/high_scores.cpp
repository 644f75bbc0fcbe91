// SPDX-License-Identifier: GPL-2.0-or-later
// The ten best scores, kept in the high-score tail of the data file. The
// file is the master copy; every use reads it again.
#include <cstdio>
#include <memory>
#include <vector>

#include "base/game_end.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "res/image_file.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"

namespace {

constexpr char kFailure[] = "High scores failed to write!";

// Mended: the DOS game printed this in graphics mode, without a newline, and
// ended with status 0; here it ends as every other error does.
[[noreturn]] void failHighScores() { fatalExit(kFailure, ExitKind::error); }

// What a read cannot fill keeps the bytes it held.
void readField(void* field, std::size_t size, std::FILE* f) {
  const std::size_t got = std::fread(field, 1, size, f);
  static_cast<void>(got);
}

// The tail exactly as the table writes it.
void encodeTail(std::uint8_t* out) {
  const HighScoreTable& t = game.highScores;
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i, out += rledat::kScoreRecordBytes)
    rledat::putRecord(out, t.initials[i], t.points[i] / rledat::kPointsPerUnit, t.levelMarks[i]);
}

// Mended: the DOS game sought the table 80 bytes back from the file's end
// and read on wherever the seek had left it. The table sits where the save
// writes it (rledat::scoreTailOffset), and a seek that fails ends the game
// as a file that cannot be opened does.
void seekTail(std::FILE* f) {
  const long size = fileLength(f);
  if (size < 0) failHighScores();
  const auto at = static_cast<long>(rledat::scoreTailOffset(static_cast<std::size_t>(size)));
  if (std::fseek(f, at, SEEK_SET) != 0) failHighScores();
}

}  // namespace

void readHighScores(const char* fileName) {
  const std::unique_ptr<std::FILE, FileCloser> file(pc::fopen(fileName, "rb"));
  std::FILE* f = file.get();
  if (f == nullptr) failHighScores();
  seekTail(f);
  HighScoreTable& t = game.highScores;
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) {
    // A record the file ends in keeps what the table held; the points as
    // they stand, not divided.
    std::uint8_t record[rledat::kScoreRecordBytes];
    rledat::putRecord(record, t.initials[i], t.points[i], t.levelMarks[i]);
    readField(record, sizeof record, f);
    for (std::size_t k = 0; k < rledat::kInitials; ++k) t.initials[i][k] = static_cast<char>(record[k]);
    t.points[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(rledat::recordUnits(record)) *
                                            static_cast<std::uint32_t>(rledat::kPointsPerUnit));
    t.levelMarks[i] = static_cast<char>(record[rledat::kLevelMarkOffset]);
  }
}

// Mended: the DOS game wrote the table over the file's tail in place, so a
// write cut short left a torn table. Only the tail changes here too, but the
// save keeps the file what it is (links, owner, mode), never leaves a mix
// of the old table and the new, and one that cannot finish leaves the old.
// The file is read whole within the bound the start's look keeps, so that
// a file the start let play is one this save can read.
void writeHighScores(const char* fileName) {
  std::vector<std::uint8_t> bytes;
  if (!pc::readFile(fileName, bytes, rledat::kMaxFileBytes)) failHighScores();
  // A file shorter than the table is written from its first byte and grows.
  const std::size_t at = rledat::scoreTailOffset(bytes.size());
  if (bytes.size() < at + rledat::kScoreTailBytes) bytes.resize(at + rledat::kScoreTailBytes);
  encodeTail(bytes.data() + at);
  if (!pc::saveFile(fileName, bytes)) failHighScores();
}

void insertHighScore(const char* initials, std::int32_t points, char levelMark) {
  HighScoreTable& t = game.highScores;
  if (points < t.points[9]) return;
  int p = 0;
  while (p < 10 && t.points[p] >= points) ++p;  // equal scores stay above
  if (p == 10) return;
  for (int i = 9; i > p; --i) {
    for (int k = 0; k < 3; ++k) t.initials[i][k] = t.initials[i - 1][k];
    t.points[i] = t.points[i - 1];
    t.levelMarks[i] = t.levelMarks[i - 1];
  }
  for (int k = 0; k < 3; ++k) t.initials[p][k] = initials[k];
  t.points[p] = points;
  t.levelMarks[p] = levelMark;
}

namespace {

constexpr int kBackspace = 8;

// Mended: another game may save between the table's first read and this
// game's entry, and the DOS game then wrote its own stale copy over it. The
// table is read again and written back under one lock, so that its entry is
// kept.
class ScoreFileLock {
 public:
  explicit ScoreFileLock(const char* fileName) {
    if (!pc::lockFile(fileName)) failHighScores();
  }
  ~ScoreFileLock() { pc::unlockFile(); }
  ScoreFileLock(const ScoreFileLock&) = delete;
  ScoreFileLock& operator=(const ScoreFileLock&) = delete;
};

void drawInitialCell(char code, int p) {
  drawChar(static_cast<std::uint8_t>(code), static_cast<std::int16_t>(184 + 8 * p), 136, 252, 3);
}

// Three keystrokes, typed blind of Enter: the third ends the entry.
void typeInitials(char* initials) {
  int p = 0;
  while (p < 3) {
    while (!pc::kbhit()) pc::spin();
    const int c = pc::getch();
    if (c == kBackspace && p == 0) {
      playTone(6818, 199940);
    } else if (c == kBackspace) {
      --p;
      drawInitialCell(' ', p);
    } else {
      initials[p] = static_cast<char>(c);
      drawInitialCell(initials[p], p);
      ++p;
    }
  }
}

}  // namespace

void enterHighScore(char levelMark) {
  readHighScores(game.dataFileName);
  const std::int32_t points = (game.score - kCounterBias) / 10;
  if (points <= game.highScores.points[9]) return;
  // Drawn over what is left of the last play screen.
  loadImage(game.dataFileName, &game.pictureImage, rledat::kScoreEntryEntry);
  drawImage(80, 50, game.pictureImage);
  fadeIn(game.gamePalette);
  char initials[3] = {};
  typeInitials(initials);
  const ScoreFileLock lock(game.dataFileName);
  readHighScores(game.dataFileName);
  insertHighScore(initials, points, levelMark);
  writeHighScores(game.dataFileName);
}
