// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table: insertion order, the bytes of the file tail, the
// replace-on-write with its failures, and the entry screen's keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "pc/dos.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/case_names.h"
#include "support/files.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

using playtest::cellShows;
using playtest::key;
using playtest::tailBytes;
using playtest::TailEntry;

// One row of the table in the form the tests compare. The points are the full number, while the
// file holds them divided by 500. The defaulted comparison covers all three fields, so comparing
// two tables also catches initials or a mark that did not move along with their points.
struct Entry {
  std::string initials;
  std::int32_t points;
  char mark;
  bool operator==(const Entry&) const = default;
};

// Needs at least ten entries, each with three initials, since the loop indexes without a check.
// Just three bytes of initials are copied, so whatever follows them in the game's row keeps its
// value.
void setTable(const std::vector<Entry>& entries) {
  for (int i = 0; i < 10; ++i) {
    std::memcpy(game.highScores.initials[i], entries[i].initials.c_str(), 3);
    game.highScores.points[i] = entries[i].points;
    game.highScores.levelMarks[i] = entries[i].mark;
  }
}

// The length 3 is passed to the string explicitly, so a zero byte among the initials is kept
// instead of ending them. ExtendedKeyGivesZeroThenItsScanCode depends on that.
std::vector<Entry> table() {
  std::vector<Entry> out;
  out.reserve(10);
  for (int i = 0; i < 10; ++i)
    out.push_back(
        {std::string(game.highScores.initials[i], 3), game.highScores.points[i], game.highScores.levelMarks[i]});
  return out;
}

// Ten entries from their points, initials A.., B.., and so on.
std::vector<Entry> byPoints(const std::vector<std::int32_t>& points) {
  std::vector<Entry> out;
  out.reserve(10);
  for (int i = 0; i < 10; ++i) out.push_back({std::string(3, static_cast<char>('A' + i)), points[i], '1'});
  return out;
}

// The ten points of the table before the insertion, the points to insert, and the index from 0 to
// 9 where the new entry must then stand.
struct InsertCase {
  const char* name;
  std::vector<std::int32_t> before;
  std::int32_t points;
  int position;  // -1: the table is unchanged
};

// PcTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class Insert : public testpc::PcTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(Insert, GoesBeforeTheFirstLowerEntry) {
  const InsertCase& c = GetParam();
  const std::vector<Entry> before = byPoints(c.before);
  setTable(before);
  // The mark '7' differs from the '1' that byPoints gives its rows, so a mark left behind when the
  // rows shift would show.
  insertHighScore("NEW", c.points, '7');
  std::vector<Entry> want = before;
  // The expected table is built independently of the game: the entry goes in at its index and the
  // old tenth drops off the end, which keeps ten rows. With -1 the old table itself is expected.
  if (c.position >= 0) {
    want.insert(want.begin() + c.position, Entry{"NEW", c.points, '7'});
    want.pop_back();
  }
  EXPECT_EQ(table(), want);
}

// Two rules meet here: the points must be above the tenth entry's, and then the entry goes before
// the first lower one. 950 is above the 100 in first place but below a tenth of 1000, so it is
// refused; 1500 passes the tenth and lands at index 0. With 4000 against 9000, 4000, 4000, 4000,
// 3000 the first lower entry is at index 4, so equal scores stay above. Tables out of order tell
// these rules apart from a sorted insertion.
INSTANTIATE_TEST_SUITE_P(
    Cases, Insert,
    testing::Values(
        InsertCase{"Top", {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500}, 9500, 0},
        InsertCase{"EqualScoresStayAbove", {9000, 4000, 4000, 4000, 3000, 2000, 1500, 1000, 1000, 500}, 4000, 4},
        InsertCase{"IntoTheLastPlace", {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500}, 1000, 9},
        InsertCase{"EqualToTheTenthIsNoEntry", {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500}, 500, -1},
        InsertCase{"BelowTheTenth", {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500}, 0, -1},
        InsertCase{"OutOfOrderGoesBeforeFirstLower", {3000, 1000, 5000, 4000, 0, 0, 0, 0, 0, 0}, 2000, 1},
        InsertCase{"OutOfOrderTenthDecides", {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 950, -1},
        InsertCase{"OutOfOrderAboveTheTenth", {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}, 1500, 0},
        InsertCase{"NegativeTail", {500, 0, -500, -500, -1000, -1000, -1500, -2000, -2500, -3000}, -1000, 6}),
    testsupport::byName);

class HighScoreFile : public testpc::PcTest {
 protected:
  // Runs code that ends the program and returns its exit status. The captured text is fetched even
  // when the caller passes no err, because fetching it is what ends the capture, and gtest allows
  // one capture of stderr at a time.
  int exitStatus(const std::function<void()>& run, std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    const int status = testpc::exitStatusOf(run);
    const std::string text = testing::internal::GetCapturedStderr();
    if (err != nullptr) *err = text;
    return status;
  }
};

TEST_F(HighScoreFile, FiveThousandPointsAreStoredAsTen) {
  playtest::TestArchive archive(tailBytes({{"ABC", 10, '3'},
                                           {"DEF", 9, '2'},
                                           {"GHI", 0, '1'},
                                           {"JKL", 0, '1'},
                                           {"MNO", 0, '1'},
                                           {"PQR", 0, '1'},
                                           {"STU", 0, '1'},
                                           {"VWX", 0, '1'},
                                           {"YZ!", 0, '1'},
                                           {"END", -3, 'C'}}));
  // The file's units are 500 points: 10 is read as 5000, 9 as 4500 and -3 as -1500.
  readHighScores(archive.path().c_str());
  EXPECT_EQ(table()[0], (Entry{"ABC", 5000, '3'}));
  EXPECT_EQ(table()[1], (Entry{"DEF", 4500, '2'}));
  EXPECT_EQ(table()[9], (Entry{"END", -1500, 'C'}));
  EXPECT_EQ(game.highScores.initials[0][3], 0);

  const std::vector<std::uint8_t> before = archive.bytes();
  std::vector<Entry> t = table();
  t[0] = {"XYZ", 5000, '8'};
  t[1] = {"QQQ", -1250, '4'};  // divided towards zero: -2
  t[2] = {"RRR", 5499, '5'};   // 10, the rest is dropped
  setTable(t);
  writeHighScores(archive.path().c_str());
  const std::vector<std::uint8_t> after = archive.bytes();
  ASSERT_EQ(after.size(), before.size());
  // The table starts at this offset, and each row takes eight bytes: three initials, the points in
  // units of 500 as four bytes with the lowest first, and the mark. So -1250 becomes -2, stored as
  // FE FF FF FF.
  const std::size_t tail = rledat::scoreTailOffset(after.size());
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(tail), after.begin()));
  const std::vector<std::uint8_t> want = {'X',  'Y',  'Z',  10,  0,   0,   0,   '8', 'Q', 'Q', 'Q', 0xFE,
                                          0xFF, 0xFF, 0xFF, '4', 'R', 'R', 'R', 10,  0,   0,   0,   '5'};
  EXPECT_TRUE(std::equal(want.begin(), want.end(), after.begin() + static_cast<std::ptrdiff_t>(tail)));
  // The first three rows take 24 bytes. The other seven were read and written back unchanged,
  // which works because points that came from the file are whole multiples of 500.
  EXPECT_TRUE(std::equal(before.begin() + static_cast<std::ptrdiff_t>(tail) + 24, before.end(),
                         after.begin() + static_cast<std::ptrdiff_t>(tail) + 24));
  EXPECT_EQ(playtest::filesIn(archive.dir()), std::vector<std::string>{"KARVOSEL.DAT"});
  // Reading back shows what the division dropped: -1250 returns as -1000.
  readHighScores(archive.path().c_str());
  EXPECT_EQ(table()[0], (Entry{"XYZ", 5000, '8'}));
  EXPECT_EQ(table()[1], (Entry{"QQQ", -1000, '4'}));
}

// The table is read from where it is written, in a file of any size: the
// last 80 bytes, or from the first byte of a shorter file, which grows to
// hold it. Nothing before the table changes.
TEST_F(HighScoreFile, TheTableIsReadWhereItIsWrittenInAFileOfAnySize) {
  playtest::TestArchive archive;
  const std::string path = archive.dir() + "/SHORT.DAT";
  // Whole multiples of 500, so that the table read back can equal the one written exactly.
  const std::vector<Entry> written = byPoints({9000, 8500, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 500});
  // The sizes lie on both sides of the 80-byte table. At 79 the table starts at byte 0 and the
  // file grows to 80; at 81 one byte stays in front of it, and at 300 there are 220.
  for (const std::size_t size : {0, 1, 79, 80, 81, 300}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> before(size);
    // A pattern that changes from byte to byte, so bytes that were shifted rather than kept in
    // place are noticed.
    for (std::size_t i = 0; i < size; ++i) before[i] = static_cast<std::uint8_t>(0xA0 + i % 7);
    testfiles::writeBytes(path, before);
    setTable(written);
    writeHighScores(path.c_str());
    const std::vector<std::uint8_t> after = testfiles::readBytes(path);
    EXPECT_EQ(after.size(), std::max(size, rledat::kScoreTailBytes));
    const auto kept = static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(size));
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + kept, after.begin()));
    // The table in memory is cleared first; otherwise a read that did nothing would still pass.
    setTable(byPoints({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    readHighScores(path.c_str());
    EXPECT_EQ(table(), written);
  }
}

TEST_F(HighScoreFile, KeepsTheFilesPermissions) {
  playtest::TestArchive archive;
  // The save puts a new file in place of the old one, so the mode has to be carried over. 0640 is
  // not what a new file gets under the common umask of 022, which would be 0644.
  ASSERT_EQ(chmod(archive.path().c_str(), 0640), 0);
  writeHighScores(archive.path().c_str());
  struct stat st {};
  ASSERT_EQ(stat(archive.path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(HighScoreFile, MissingFileEndsWithTheMessage) {
  playtest::TestArchive archive;
  const std::string missing = archive.dir() + "/NOPE.DAT";
  // Reading and writing end alike, with the same message and status 1 and the screen back in text
  // mode 3. The folder listing shows that neither of them creates the missing file.
  for (auto op : {&readHighScores, &writeHighScores}) {
    std::string err;
    EXPECT_EQ(exitStatus([&] { op(missing.c_str()); }, &err), 1);
    EXPECT_EQ(err, "High scores failed to write!\n");
    EXPECT_EQ(pc::machine().vga.mode(), 3);
    EXPECT_EQ(playtest::filesIn(archive.dir()), std::vector<std::string>{"KARVOSEL.DAT"});
  }
}

// A disk that fills up while the new table is written leaves the old file
// whole and no temporary file behind.
TEST_F(HighScoreFile, FailedWriteLeavesTheOldFile) {
  playtest::TestArchive archive(tailBytes({{"OLD", 7, '2'},
                                           {"OLD", 6, '2'},
                                           {"OLD", 5, '2'},
                                           {"OLD", 4, '2'},
                                           {"OLD", 3, '2'},
                                           {"OLD", 2, '2'},
                                           {"OLD", 1, '2'},
                                           {"OLD", 1, '2'},
                                           {"OLD", 1, '2'},
                                           {"OLD", 1, '2'}}));
  readHighScores(archive.path().c_str());
  // 100000 beats the top entry of 3500, so the table in memory differs from the file, and a write
  // that went through would change its bytes.
  insertHighScore("NEW", 100000, '8');
  const std::vector<std::uint8_t> before = archive.bytes();
  // The data file must be larger than the limit set below, or writing a whole new copy would not
  // run into it.
  ASSERT_GT(before.size(), 2048u);

  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // limit again afterwards.
  small.rlim_cur = 2048;
  // A write beyond the limit raises SIGXFSZ, which by default kills the process. With the signal
  // ignored the write fails with an error that the game can report.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string err;
  const int status = exitStatus([&] { writeHighScores(archive.path().c_str()); }, &err);
  // The limit and the handler belong to the whole process, so they are put back before any check
  // can end the test early.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "High scores failed to write!\n");
  EXPECT_EQ(archive.bytes(), before);
  EXPECT_EQ(playtest::filesIn(archive.dir()), std::vector<std::string>{"KARVOSEL.DAT"});
}

class EntryScreen : public testpc::PcTest {
 protected:
  // The stored units make a table from 50000 down to 5000 points, which the tests choose their
  // scores against. The red level of 33 is what colour 5 must show once the screen is lit.
  void SetUp() override {
    PcTest::SetUp();
    archive = std::make_unique<playtest::TestArchive>(tailBytes({{"AAA", 100, '5'},
                                                                 {"BBB", 90, '4'},
                                                                 {"CCC", 80, '3'},
                                                                 {"DDD", 70, '3'},
                                                                 {"EEE", 60, '2'},
                                                                 {"FFF", 50, '2'},
                                                                 {"GGG", 40, '2'},
                                                                 {"HHH", 30, '1'},
                                                                 {"III", 20, '1'},
                                                                 {"JJJ", 10, '1'}}));
    archive->use();
    for (std::uint8_t& level : game.gamePalette.red) level = 33;
  }
  // The game's counter holds ten times the points on top of kCounterBias, so 5500 points are set
  // as kCounterBias + 55000.
  void scorePoints(std::int32_t points) { game.score = kCounterBias + 10 * points; }
  std::vector<std::uint8_t> storedTail() const {
    const std::vector<std::uint8_t> b = archive->bytes();
    return {b.begin() + static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(b.size())), b.end()};
  }
  std::unique_ptr<playtest::TestArchive> archive;
};

TEST_F(EntryScreen, ScoreEqualToTheTenthLeavesEverythingAlone) {
  scorePoints(5000);
  const std::vector<std::uint8_t> before = archive->bytes();
  // A marker pixel: had the entry screen been drawn, it would probably not survive, and the
  // unloaded picture and frame 0 confirm that nothing was shown.
  pc::machine().vga.memory()[100 * 320 + 100] = 9;
  enterHighScore('3');
  EXPECT_EQ(game.pictureImage.loaded, 0);
  EXPECT_EQ(playtest::pixel(100, 100), 9);
  EXPECT_EQ(archive->bytes(), before);
  EXPECT_EQ(pc::machine().frame(), 0u);  // no fade, no wait
}

TEST_F(EntryScreen, ThreeKeysAreTheInitials) {
  scorePoints(5500);  // beats only the tenth
  // All three keys wait from frame 0, before the screen is up, and none may be lost. Enter counts
  // as an initial like any other key, and the small letter is not changed to a capital.
  for (char ch : {'K', 'a', '\r'}) host.at(0, key(0x1C, static_cast<std::uint8_t>(ch)));
  enterHighScore('6');
  EXPECT_EQ(game.pictureImage.width, playtest::entrySize(33).width);
  EXPECT_EQ(playtest::pixel(80, 50), playtest::entryColour(33));
  EXPECT_TRUE(cellShows(184, 136, 'K', 252, 3));
  EXPECT_TRUE(cellShows(192, 136, 'a', 252, 3));
  EXPECT_TRUE(cellShows(200, 136, 13, 252, 3));
  EXPECT_EQ(pc::machine().vga.colour(5)[0], 33);  // left lit
  const std::vector<std::uint8_t> want = tailBytes({{"AAA", 100, '5'},
                                                    {"BBB", 90, '4'},
                                                    {"CCC", 80, '3'},
                                                    {"DDD", 70, '3'},
                                                    {"EEE", 60, '2'},
                                                    {"FFF", 50, '2'},
                                                    {"GGG", 40, '2'},
                                                    {"HHH", 30, '1'},
                                                    {"III", 20, '1'},
                                                    {"Ka\r", 11, '6'}});
  EXPECT_EQ(storedTail(), want);
}

// Backspace at the first initial beeps whether or not the shot sound is on;
// later it blanks the last cell and lets it be typed again.
class Backspace : public EntryScreen, public testing::WithParamInterface<std::int16_t> {};

TEST_P(Backspace, BeepsAtTheFirstInitialAndBlanksLater) {
  // The parameter is the sound switch, and the checks below are the same for both values.
  game.soundOn = GetParam();
  scorePoints(47000);
  // The first backspace finds no initial and gives the single tone expected below; the one at 320
  // removes the B without a tone. The keys then leave A, C and D.
  host.at(0, key(0x0E, 8));
  host.at(300, key(0x1E, 'A'));
  host.at(310, key(0x30, 'B'));
  host.at(320, key(0x0E, 8));
  bool blanked = false;
  // Looked at between the backspace at 320 and the C at 340, because the C is then typed into the
  // same cell.
  host.at(330, [&](pc::Machine&) { blanked = cellShows(184, 136, 'A', 252, 3) && cellShows(192, 136, ' ', 252, 3); });
  host.at(340, key(0x2E, 'C'));
  host.at(350, key(0x20, 'D'));
  enterHighScore('2');
  ASSERT_EQ(host.tones.size(), 1u);
  EXPECT_EQ(host.tones[0].divisor, 6818);
  EXPECT_EQ(host.tones[0].duration, 199940u);
  EXPECT_TRUE(blanked);
  EXPECT_EQ(table()[1], (Entry{"ACD", 47000, '2'}));
}

INSTANTIATE_TEST_SUITE_P(SoundOnOff, Backspace, testing::Values(1, 0),
                         [](const auto& i) { return std::string(i.param != 0 ? "SoundOn" : "SoundOff"); });

TEST_F(EntryScreen, TypingTakesNoTimeOfItsOwn) {
  // Two games in a row, each typing well after the entry's fade in: one
  // key a frame, then all three keys at once.
  struct Case {
    std::int32_t points;
    pc::Frame first, second, third;
    const char* initials;
    int place;
  };
  // Both entries take the tenth place: 5500 beats the stored 5000, and 6000 then beats that 5500
  // but not the 10000 above it. The frames of the second case continue from the first, as the
  // machine keeps running.
  for (const Case c : {Case{5500, 300, 301, 302, "ABC", 9}, Case{6000, 600, 600, 600, "DEF", 9}}) {
    scorePoints(c.points);
    host.at(c.first, key(0x1E, static_cast<std::uint8_t>(c.initials[0])));
    host.at(c.second, key(0x30, static_cast<std::uint8_t>(c.initials[1])));
    host.at(c.third, key(0x2E, static_cast<std::uint8_t>(c.initials[2])));
    enterHighScore('1');
    // The entry returns at the very moment its third key arrives, so neither drawing the initials
    // nor saving the table may add machine time.
    EXPECT_EQ(pc::machine().now(), pc::retraceStart(c.third)) << "the last key is read as it comes";
    EXPECT_EQ(table()[static_cast<std::size_t>(c.place)], (Entry{c.initials, c.points, '1'}));
  }
}

TEST_F(EntryScreen, ExtendedKeyGivesZeroThenItsScanCode) {
  scorePoints(1000000);
  // A key without a character is read as two values, 0 and then its scan code. 0x48 is the code of
  // 'H', so two key presses fill all three initials.
  host.at(0, key(0x48, 0));  // cursor up
  host.at(0, key(0x10, 'q'));
  enterHighScore('1');
  EXPECT_EQ(table()[0], (Entry{std::string("\0Hq", 3), 1000000, '1'}));
  EXPECT_TRUE(cellShows(184, 136, 0, 252, 3));
  EXPECT_TRUE(cellShows(192, 136, 'H', 252, 3));
}

TEST_F(EntryScreen, HighInitialsFromTheFileDrawBlank) {
  scorePoints(1000000);
  // Values from 0x80 up are drawn as blank cells but kept as typed.
  for (int ch : {0xE9, 0x80, int{'z'}}) host.at(0, key(0x10, static_cast<std::uint8_t>(ch)));
  enterHighScore('1');
  EXPECT_TRUE(cellShows(184, 136, ' ', 252, 3));
  EXPECT_TRUE(cellShows(192, 136, ' ', 252, 3));
  // Read back from the file, so the check covers the stored byte and not just the one left in
  // memory.
  readHighScores(game.dataFileName);
  EXPECT_EQ(static_cast<std::uint8_t>(game.highScores.initials[0][0]), 0xE9);
}

}  // namespace
