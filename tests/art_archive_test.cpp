// SPDX-License-Identifier: GPL-2.0-or-later
// The data file the build draws: read back through the game's own loader and
// held to what the game relies on (sizes, the colours it paints by number,
// the hot spots of the menu, the fields it prints into), drawn the same on
// every run, and refused by the builder when its sources break those rules.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/image_size.h"
#include "datlib/shipped_scores.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/menu_items.h"
#include "support/pc_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kDataFile = KARVOSEL_BINARY_DIR "/KARVOSEL.DAT";
const std::string kBuilder = KARVOSEL_BINARY_DIR "/tools/artgen/karvosel-artgen";
const std::string kArtDir = KARVOSEL_SOURCE_DIR "/art";

constexpr int kEntries = rledat::kEntryCount;
constexpr int kEntryScreenX = 80, kEntryScreenY = 50;  // where the game draws entry 33

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  int at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct Rect {
  int x0, y0, x1, y1;  // inclusive
  bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

struct Rgb {
  int r, g, b;
  int sum() const { return r + g + b; }
};

class ArtArchive : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    ASSERT_TRUE(fs::exists(kDataFile)) << "the build has not drawn " << kDataFile;
    bytes = readBytes(kDataFile);
  }

  Picture load(int entry) {
    Image slot;
    loadImage(kDataFile.c_str(), &slot, static_cast<std::int16_t>(entry));
    Picture p{slot.width, slot.height, std::vector<std::uint8_t>(slot.pixels, slot.pixels + slot.width * slot.height)};
    std::free(slot.pixels);
    return p;
  }
  Rgb colour(int i) const {
    const std::uint8_t* t = bytes.data() + rledat::kPaletteOffset + 3 * i;
    return {t[0], t[1], t[2]};
  }

  std::vector<std::uint8_t> bytes;
};

// Runs the builder; returns its exit status, with its messages in `errors`.
int runBuilder(const std::string& artDir, const std::string& out, std::string& errors) {
  const std::string log = out + ".log";
  const std::string command = "'" + kBuilder + "' --art '" + artDir + "' --out '" + out + "' 2>'" + log + "'";
  const int status = std::system(command.c_str());
  const std::vector<std::uint8_t> text = readBytes(log);
  errors.assign(text.begin(), text.end());
  return status;
}

fs::path freshDir(const std::string& name) {
  // One folder per process: several test runs may share the machine.
  fs::path dir = fs::path(::testing::TempDir()) / ("karvosel_art_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST_F(ArtArchive, HoldsEntriesZeroToThirtyThreeThenTheScoreTail) {
  ASSERT_GE(bytes.size(), rledat::kFirstEntry + rledat::kScoreTailBytes);
  std::size_t at = rledat::kFirstEntry;
  for (int entry = 0; entry < kEntries; ++entry) {
    ASSERT_LE(at + rledat::kEntryHeaderBytes, bytes.size()) << "entry " << entry;
    const std::size_t length = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::size_t{bytes[at + 3]} << 24;
    at += rledat::kEntryHeaderBytes + length;
  }
  EXPECT_EQ(bytes.size() - at, rledat::kScoreTailBytes) << "anything between entry 33 and the tail";
}

TEST_F(ArtArchive, IsDrawnTheSameOnEveryRun) {
  ASSERT_TRUE(fs::exists(kBuilder)) << "karvosel-artgen is not built at " << kBuilder;
  const fs::path dir = freshDir("twice");
  std::string errors;
  for (const char* name : {"a.dat", "b.dat"}) {
    ASSERT_EQ(runBuilder(kArtDir, (dir / name).string(), errors), 0) << errors;
    EXPECT_EQ(readBytes((dir / name).string()), bytes) << name << " differs from the built file";
  }
  fs::remove_all(dir);
}

TEST_F(ArtArchive, PictureSizesAreThoseTheGameAssumes) {
  struct Size {
    int first, last, width, height;
  };
  const Size sizes[] = {{0, 0, 320, 200}, {2, 3, 320, 200}, {32, 32, 320, 200},
                        {12, 19, 22, 10}, {22, 26, 27, 23}, {27, 31, 40, 28}};
  for (const Size& s : sizes)
    for (int e = s.first; e <= s.last; ++e) {
      const Picture p = load(e);
      EXPECT_EQ(p.width, s.width) << "entry " << e;
      EXPECT_EQ(p.height, s.height) << "entry " << e;
    }
  const Picture ship = load(rledat::kShipEntry), shielded = load(rledat::kShieldedShipEntry);
  EXPECT_EQ(shielded.width, ship.width);
  EXPECT_EQ(shielded.height, ship.height);
  // The ship must fit between the clamp bounds of the play field.
  EXPECT_LE(ship.height, 100);
  for (int e = rledat::planetEntry(2); e <= rledat::kUnusedEntry; ++e) {
    const Picture p = load(e);
    EXPECT_GT(p.width, 0) << "entry " << e;
    EXPECT_EQ(imageSizeProblem(p.width, p.height), std::nullopt) << "entry " << e;
  }
}

// A game pixel shows 1.2 times as high as wide: a planet is round on screen
// when what it paints over the backdrop is 1.2 times as wide as high.
TEST_F(ArtArchive, PlanetsAreRoundOnScreen) {
  const Picture backdrop = load(3);
  for (int e = 5; e <= 10; ++e) {  // Cronopia's ring is wider than its disc
    const Picture p = load(e);
    const int left = 160 - p.width / 2, top = 76 - p.height / 2;
    int x0 = p.width, x1 = -1, y0 = p.height, y1 = -1;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (p.at(x, y) != backdrop.at(left + x, top + y)) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GT(x1, x0) << "entry " << e;
    EXPECT_NEAR(static_cast<double>(x1 - x0 + 1) / (y1 - y0 + 1), 1.2, 0.04) << "entry " << e;
  }
}

// Two explosions, 22 rows apart, hide the whole ship they replace; the
// last leaves nothing outside a rock's box when the rock is erased.
TEST_F(ArtArchive, ExplosionsCoverTheShipAndLeaveNothingBehindARock) {
  const Picture ship = load(20);
  for (int e = 27; e <= 31; ++e) {
    const Picture x = load(e);
    EXPECT_GE(x.width, ship.width) << "entry " << e;
    EXPECT_GE(22 + x.height, ship.height) << "entry " << e;
  }
  const Picture last = load(31);
  for (int y = 0; y < last.height; ++y)
    for (int x = 0; x < last.width; ++x)
      if (x >= 27 || y >= 23) {
        ASSERT_EQ(last.at(x, y), 0) << x << "," << y;
      }
}

TEST_F(ArtArchive, PaletteGivesTheGameItsColours) {
  EXPECT_EQ(colour(0).sum(), 0) << "the background is black";
  for (std::size_t i = 0; i < rledat::kPaletteBytes; ++i)
    ASSERT_LE(bytes[rledat::kPaletteOffset + i], 63) << "palette byte " << i;
  // Stars brighten with their speed; the popup fades from 20 down to 4.
  for (int i = 2; i <= 3; ++i) EXPECT_GT(colour(i).sum(), colour(i - 1).sum()) << i;
  EXPECT_GT(colour(1).sum(), 0);
  for (int i = 5; i <= 20; ++i) {
    const Rgb lo = colour(i - 1), hi = colour(i);
    EXPECT_TRUE(hi.r >= lo.r && hi.g >= lo.g && hi.b >= lo.b && hi.sum() > lo.sum()) << "ramp step " << i;
  }
  // Texts must stand out from what they are printed on.
  const std::pair<int, int> textOnGround[] = {{30, 4}, {46, 4}, {252, 3}, {186, 0}, {20, 0}, {25, 0}, {50, 0}};
  for (auto [fg, bg] : textOnGround) EXPECT_GE(std::abs(colour(fg).sum() - colour(bg).sum()), 60) << fg << " on " << bg;
}

// Stars erase colours 1 to 3 wherever they pass, so only the initials field
// of the entry screen, where no star runs, may hold one.
TEST_F(ArtArchive, PicturesLeaveTheStarColoursAlone) {
  const Rect field{184 - kEntryScreenX, 136 - kEntryScreenY, 207 - kEntryScreenX, 143 - kEntryScreenY};
  for (int e = 0; e < kEntries; ++e) {
    const Picture p = load(e);
    int strays = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int c = p.at(x, y);
        if (c >= 1 && c <= 3 && !(e == rledat::kScoreEntryEntry && c == 3 && field.holds(x, y))) ++strays;
      }
    EXPECT_EQ(strays, 0) << "entry " << e;
  }
}

TEST_F(ArtArchive, TitleLabelsLieOnTheMenuHotSpots) {
  const Picture title = load(rledat::kTitleEntry);
  struct Label {
    int colour;
    MenuSpot spot;  // screen pixels
  };
  const Label labels[] = {
      {kPlayItem, kPlaySpot}, {kHighScoresItem, kHighScoresSpot}, {kQuitItem, kQuitSpot}, {kInfoItem, kInfoSpot}};
  for (const Label& l : labels) {
    const Rect spot{l.spot.left, l.spot.top, l.spot.right, l.spot.bottom};
    int inside = 0, outside = 0;
    for (int y = 0; y < title.height; ++y)
      for (int x = 0; x < title.width; ++x)
        if (title.at(x, y) == l.colour) (spot.holds(x + kTitleLeft, y + kTitleTop) ? inside : outside)++;
    EXPECT_GE(inside, 8) << "label " << l.colour;
    EXPECT_EQ(outside, 0) << "label " << l.colour;
  }
  // The stars show through: the picture's own background is colour 0.
  EXPECT_EQ(title.at(0, title.height - 1), 0);
  EXPECT_EQ(title.at(title.width - 1, title.height - 1), 0);
  EXPECT_GE(kTitleLeft + title.width - 1, kInfoSpot.right) << "the Info icon lies inside the picture";
}

TEST_F(ArtArchive, EntryScreenPaintsTheInitialsFieldInColourThree) {
  const Picture entry = load(rledat::kScoreEntryEntry);
  ASSERT_GE(kEntryScreenY + entry.height - 1, 150);
  ASSERT_GE(kEntryScreenX + entry.width - 1, 207);
  for (int y = 136; y <= 143; ++y)
    for (int x = 184; x <= 207; ++x) ASSERT_EQ(entry.at(x - kEntryScreenX, y - kEntryScreenY), 3) << x << "," << y;
}

TEST_F(ArtArchive, ScoreListPanelIsPlainUnderTheRows) {
  const Picture list = load(rledat::kScoreListEntry);
  for (int y = 40; y <= 140; ++y)
    for (int x = 62; x <= 254; ++x) ASSERT_EQ(list.at(x, y), 186) << x << "," << y;
}

// The game draws a planet opaquely over the backdrop and the name box over
// both; the planet's rectangle must blend into the backdrop, and the box's
// unpainted inner row and column must match the colour under its text.
TEST_F(ArtArchive, PlanetsAndNameBoxSitSeamlesslyOnTheBackdrop) {
  const Picture backdrop = load(rledat::kBackdropEntry);
  for (int e = rledat::planetEntry(2); e <= rledat::planetEntry(8); ++e) {
    const Picture planet = load(e);
    const int x0 = 160 - planet.width / 2, y0 = 76 - planet.height / 2;
    ASSERT_GE(x0, 0) << "entry " << e;
    ASSERT_LE(x0 + planet.width, 320) << "entry " << e;
    ASSERT_GE(y0, 15) << "entry " << e << " runs under the name box";
    ASSERT_LE(y0 + planet.height, 200) << "entry " << e;
    int seams = 0;
    for (int y = 0; y < planet.height; ++y)
      for (int x = 0; x < planet.width; ++x) {
        const bool border = x == 0 || y == 0 || x == planet.width - 1 || y == planet.height - 1;
        if (border && planet.at(x, y) != backdrop.at(x0 + x, y0 + y)) ++seams;
      }
    EXPECT_EQ(seams, 0) << "entry " << e;
    EXPECT_NE(planet.at(planet.width / 2, planet.height / 2), backdrop.at(160, 76))
        << "entry " << e << " shows no planet";
  }
  for (int x = 130; x <= 194; ++x) EXPECT_EQ(backdrop.at(x, 3), 4) << x;
  for (int y = 3; y <= 11; ++y) EXPECT_EQ(backdrop.at(130, y), 4) << y;
}

TEST_F(ArtArchive, SpritesStandOnBlackAndDifferFromEachOther) {
  std::vector<Picture> sprites;
  for (int e = 12; e <= 31; ++e) sprites.push_back(load(e));
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const Picture& p = sprites[i];
    const int e = static_cast<int>(i) + 12;
    EXPECT_EQ(p.at(0, 0), 0) << "entry " << e;
    EXPECT_EQ(p.at(p.width - 1, 0), 0) << "entry " << e;
    EXPECT_EQ(p.at(p.width - 1, p.height - 1), 0) << "entry " << e;
    int lit = 0;
    for (std::uint8_t c : p.pixels) lit += c != 0;
    EXPECT_GE(lit, p.width * p.height / 10) << "entry " << e << " is nearly empty";
    for (std::size_t j = 0; j < i; ++j) {
      if (sprites[j].width != p.width) continue;
      EXPECT_NE(sprites[j].pixels, p.pixels) << "entries " << j + 12 << " and " << e;
    }
  }
  // The shot leaves from the ship's top centre: the nose is there.
  const Picture ship = load(rledat::kShipEntry);
  EXPECT_NE(ship.at(ship.width / 2, 1) | ship.at(ship.width / 2 - 1, 1), 0);
  EXPECT_NE(load(rledat::kShieldedShipEntry).pixels, ship.pixels);
}

TEST_F(ArtArchive, ScoreTailIsTenOrderedEntriesOfWholeRocks) {
  const std::vector<std::uint8_t> tail(
      bytes.begin() + static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(bytes.size())), bytes.end());
  const auto shipped = dat::shippedScores();
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), shipped.begin()));
  std::int32_t previous = INT32_MAX;
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) {
    const std::uint8_t* r = tail.data() + rledat::kScoreRecordBytes * i;
    for (std::size_t k = 0; k < rledat::kInitials; ++k) EXPECT_TRUE(r[k] >= 'A' && r[k] <= 'Z') << "entry " << i;
    const std::int32_t points = rledat::recordUnits(r) * rledat::kPointsPerUnit;
    EXPECT_GT(points, 0) << "entry " << i;
    EXPECT_LE(points, 50000) << "entry " << i << ": a fair game should reach the list";
    EXPECT_LE(points, previous) << "entry " << i;
    previous = points;
    const char mark = static_cast<char>(r[rledat::kLevelMarkOffset]);
    EXPECT_TRUE((mark >= '1' && mark <= '8') || mark == 'C') << "entry " << i;
  }
}

// Replaces the first `from` in `text` by `to`; false if there is none.
bool replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  text.replace(at, from.size(), to);
  return true;
}

// Every grid row of a sprite one pixel wider.
// Every grid row of a sprite cut to its first `n` pixels.
bool cutGrid(std::string& text, std::size_t n) {
  const std::size_t grid = text.find("\ngrid\n");
  if (grid == std::string::npos) return false;
  std::string out = text.substr(0, grid + 6);
  for (std::size_t start = grid + 6; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out += text.substr(start, std::min(end - start, n)) + "\n";
    start = end + 1;
  }
  text = out;
  return true;
}

bool widenGrid(std::string& text) {
  const std::size_t grid = text.find("\ngrid\n");
  if (grid == std::string::npos) return false;
  std::string out = text.substr(0, grid + 6);
  for (std::size_t start = grid + 6; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(start, end - start);
    out += row + (row.empty() ? "" : row.substr(row.size() - 1)) + "\n";
    start = end + 1;
  }
  text = out;
  return true;
}

// The builder refuses sources that would make a file the game cannot use,
// and leaves no file behind.
TEST(ArtBuilder, RefusesSourcesThatBreakTheGamesRules) {
  ASSERT_TRUE(fs::exists(kBuilder)) << "karvosel-artgen is not built at " << kBuilder;
  struct Case {
    const char* name;
    const char* file;
    std::function<bool(std::string&)> edit;
    const char* message;
  };
  const Case cases[] = {
      {"status_moved", "palette.txt",
       [](std::string& t) { return replaceFirst(t, "colour status      46", "colour status     245"); },
       "'status' must be entries 46..46"},
      {"ramp_cut", "palette.txt",
       [](std::string& t) { return replaceFirst(t, "ramp   ui           4  20", "ramp   ui           4  19"); },
       "'ui' must be entries 4..20"},
      {"bad_intensity", "palette.txt", [](std::string& t) { return replaceFirst(t, "44,58,63", "44,58,64"); },
       "out of 0..63"},
      {"rock_too_wide", "sprites/rock_0.txt", widenGrid, "rock0 must be 27x23"},
      {"explosion_narrow", "sprites/explosion_2.txt", [](std::string& t) { return cutGrid(t, 27); },
       "does not cover 20_ship"},
      {"smoke_past_the_rock", "sprites/explosion_4.txt",
       [](std::string& t) {
         return replaceFirst(t, "\ngrid\n........................................",
                             "\ngrid\n..............................m.........");
       },
       "31_explosion4 paints 30,0, outside the rock's 27x23 box"},
      {"dark_buttons", "palette.txt",
       [](std::string& t) {
         return replaceFirst(t, "3,3,6  12,13,18  24,26,33  38,40,47  52,54,60  63,63,63",
                             "3,3,6  4,4,8  6,6,10  8,8,12  10,10,14  12,12,16");
       },
       "less than 4.5"},
      {"star_colour", "sprites/ship.txt", [](std::string& t) { return replaceFirst(t, "\n. black", "\n. 2"); },
       "uses star colour 2"},
  };
  for (const Case& c : cases) {
    const fs::path dir = freshDir(c.name);
    fs::copy(kArtDir, dir / "art", fs::copy_options::recursive);
    const fs::path file = dir / "art" / c.file;
    const std::vector<std::uint8_t> raw = readBytes(file.string());
    std::string text(raw.begin(), raw.end());
    ASSERT_TRUE(c.edit(text)) << c.name;
    std::ofstream(file, std::ios::binary) << text;
    const fs::path out = dir / "KARVOSEL.DAT";
    std::string errors;
    EXPECT_NE(runBuilder((dir / "art").string(), out.string(), errors), 0) << c.name;
    EXPECT_NE(errors.find(c.message), std::string::npos) << c.name << ": " << errors;
    EXPECT_FALSE(fs::exists(out)) << c.name;
    fs::remove_all(dir);
  }
}

}  // namespace
