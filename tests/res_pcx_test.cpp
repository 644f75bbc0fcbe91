// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX reader on pictures written by netpbm and ImageMagick (see
// data/pcx/README.md), compared pixel by pixel with the encoders' sources.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "res/res.h"
#include "support/pc_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgb = std::array<int, 3>;

// Loads PCX pictures through loadPcx and compares size, indices and palette with the known source
// colours, taken from a PPM of the same name or computed. Cases that need an altered file read a
// fixture into memory, patch its bytes and load the copy from the temporary folder. Successful
// loads go through one slot and palette in the test class, whose load() frees the previous picture
// first. Refusals call loadPcx inside exitStatusOf, with the error output captured around it.
std::string fixture(const std::string& name) { return std::string(KARVOSEL_SOURCE_DIR) + "/tests/data/pcx/" + name; }

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string writeTemp(const std::string& name, const Bytes& bytes) {
  std::string path = testing::TempDir() + "res_pcx_" + name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path. An earlier file of the same name is overwritten.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Pixels are stored row by row from the top, so position i here matches slot.pixels[i].
struct Ppm {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
};

// A plain (P3) PPM of maximum value 255.
Ppm readPpm(const std::string& path) {
  std::ifstream in(path);
  std::string magic;
  int maxValue = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxValue;
  EXPECT_EQ(magic, "P3");
  EXPECT_EQ(maxValue, 255);
  ppm.pixels.resize(static_cast<std::size_t>(ppm.width) * static_cast<std::size_t>(ppm.height));
  for (Rgb& p : ppm.pixels) in >> p[0] >> p[1] >> p[2];
  // A failed read leaves the stream failed, so one check after the loop covers every number. It is
  // an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(in) << path;
  return ppm;
}

// The picture behind screen.pcx, as make_fixtures.sh draws it.
Rgb screenColour(int x, int y) { return {x / 20 * 17, y / 25 * 36, (x < 8 && y < 8 && (x + y) % 2 == 1) ? 255 : 0}; }

class PcxReader : public testpc::PcTest {
 protected:
  // Frees the block of the last load; load() has already freed the earlier ones.
  void TearDown() override {
    std::free(slot.pixels);
    testpc::PcTest::TearDown();
  }
  // Resets only the pixel pointer. The other fields of slot keep their values, which
  // LoadedFlagIsLeftAlone depends on.
  void load(const std::string& path) {
    std::free(slot.pixels);  // the caller's to release, says the reader
    // Keeps TearDown from freeing the old block a second time if loadPcx does not store a new one.
    slot.pixels = nullptr;
    loadPcx(path.c_str(), &slot, &palette);
  }
  // Returns a copy, so the result stays valid after the next load() frees the block. A picture
  // must be loaded first.
  Bytes pixels() const { return Bytes(slot.pixels, slot.pixels + slot.width * slot.height); }
  Rgb colourOf(std::uint8_t index) const { return {palette.red[index], palette.green[index], palette.blue[index]}; }

  // Every pixel shows its source colour divided by 4, and different source
  // colours have different indices. Index 255 has no palette entry; it may
  // stand for at most one colour.
  void expectSourceColours(const std::vector<Rgb>& source) {
    // The loop below indexes slot.pixels by positions in source, so a wrong size has to stop here.
    ASSERT_EQ(static_cast<std::size_t>(slot.width * slot.height), source.size());
    std::map<Rgb, std::set<int>> indicesOf;
    std::set<Rgb> at255;
    for (std::size_t i = 0; i < source.size(); ++i) {
      const std::uint8_t index = slot.pixels[i];
      indicesOf[source[i]].insert(index);
      if (index == 255) {
        at255.insert(source[i]);
        continue;
      }
      // Dividing loses the low two bits: sources 0 and 3 both become 0. This check alone would
      // therefore miss two source colours merged into one index, which is why the indices are
      // collected as well.
      const Rgb want = {source[i][0] >> 2, source[i][1] >> 2, source[i][2] >> 2};
      ASSERT_EQ(colourOf(index), want) << "pixel " << i;
    }
    EXPECT_LE(at255.size(), 1u);
    std::set<int> allIndices;
    for (const auto& [colour, indices] : indicesOf) {
      EXPECT_EQ(indices.size(), 1u);
      allIndices.insert(indices.begin(), indices.end());
    }
    // Two colours sharing an index make this set smaller than the map. If both used index 4, it
    // would hold one index for two colours.
    EXPECT_EQ(allIndices.size(), indicesOf.size());
  }

  Image slot;
  Palette palette;
};

TEST_F(PcxReader, PicturesFromBothEncodersShowTheirSourceColours) {
  for (const char* name : {"tiny", "odd_width", "full256"}) {
    SCOPED_TRACE(name);
    const Ppm source = readPpm(fixture(std::string(name) + ".ppm"));
    load(fixture(std::string(name) + ".pcx"));
    EXPECT_EQ(slot.width, source.width);
    EXPECT_EQ(slot.height, source.height);
    expectSourceColours(source.pixels);
  }
}

TEST_F(PcxReader, IntensitiesAreDividedByFour) {
  load(fixture("tiny.pcx"));
  // Sources (0, 1, 2), (3, 252, 253), (254, 255, 0).
  EXPECT_EQ(colourOf(slot.pixels[0]), (Rgb{0, 0, 0}));
  // For the second source pixel, 3 / 4 gives 0, and 252 / 4 and 253 / 4 both give 63.
  EXPECT_EQ(colourOf(slot.pixels[1]), (Rgb{0, 63, 63}));
  EXPECT_EQ(colourOf(slot.pixels[2]), (Rgb{63, 63, 0}));
}

TEST_F(PcxReader, AWholeScreenHas64000Pixels) {
  load(fixture("screen.pcx"));
  EXPECT_EQ(slot.width, 320);
  EXPECT_EQ(slot.height, 200);
  // Filled row by row to match the order of slot.pixels. Sixteen column bands and eight row bands
  // give 128 colours, and the small checkerboard in the corner adds one more.
  std::vector<Rgb> source;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) source.push_back(screenColour(x, y));
  expectSourceColours(source);
}

TEST_F(PcxReader, The256thTripleIsNotUsed) {
  Bytes file = readBytes(fixture("full256.pcx"));
  load(fixture("full256.pcx"));
  const Bytes first = pixels();
  const Palette firstPalette = palette;
  // The picture really uses index 255, so the last triple is a real colour.
  ASSERT_NE(std::find(first.begin(), first.end(), 255), first.end());

  // The last three bytes of the file are the 256th triple. XOR with a nonzero mask changes each
  // byte whatever it held.
  file[file.size() - 3] ^= 0xFF;
  file[file.size() - 2] ^= 0x55;
  file[file.size() - 1] ^= 0xAA;
  load(writeTemp("last_triple", file));
  EXPECT_EQ(pixels(), first);
  // Compares entries 0 to 254 only, the ones the reader fills.
  EXPECT_EQ(Bytes(palette.red, palette.red + 255), Bytes(firstPalette.red, firstPalette.red + 255));
  EXPECT_EQ(Bytes(palette.green, palette.green + 255), Bytes(firstPalette.green, firstPalette.green + 255));
  EXPECT_EQ(Bytes(palette.blue, palette.blue + 255), Bytes(firstPalette.blue, firstPalette.blue + 255));
}

TEST_F(PcxReader, LoadedFlagIsLeftAlone) {
  // The value 7 would expose a reader that turned the flag into a plain 0 or 1, and 0 one that set
  // it.
  for (std::int16_t loaded : {0, 1, 7}) {
    slot.loaded = loaded;
    load(fixture("tiny.pcx"));
    EXPECT_EQ(slot.loaded, loaded);
  }
}

TEST_F(PcxReader, AFileEndingInsideThePictureLeaves255) {
  // tiny.pcx made to claim 4 x 16000: its two rows decode, then its colour
  // table is taken for codes (at most 769 bytes, fewer than 48500 pixels),
  // and the rest of the picture is past the end of the file.
  Bytes file = readBytes(fixture("tiny.pcx"));
  load(fixture("tiny.pcx"));
  const Bytes rows = pixels();
  // Bytes 10 and 11 hold the last row's number, low byte first. 15999 is 3E7Fh, so they become 7Fh
  // and 3Eh, and the 4 x 16000 = 64000 pixels stay under the limit of 65535.
  file[10] = static_cast<std::uint8_t>(15999 & 0xFF);
  file[11] = static_cast<std::uint8_t>(15999 >> 8);
  load(writeTemp("tall", file));
  ASSERT_EQ(slot.height, 16000);
  const Bytes tall = pixels();
  EXPECT_EQ(Bytes(tall.begin(), tall.begin() + 8), rows);
  // After the 8 real pixels and fewer than 48500 from the colour table, at least 15492 remain, so
  // the last 15000 are surely past the end of the file.
  EXPECT_EQ(Bytes(tall.end() - 15000, tall.end()), Bytes(15000, 255));
}

TEST_F(PcxReader, BadFilesEndTheProgramWithTheirFault) {
  const Bytes tiny = readBytes(fixture("tiny.pcx"));
  // Patches the last column and last row, low byte first. They are read as signed and each side is
  // one more: FFFFh is -1 and gives width 0, FFF0h is -16 and gives height -15.
  auto withSize = [&](std::uint16_t lastColumn, std::uint16_t lastRow) {
    Bytes b = tiny;
    b[8] = static_cast<std::uint8_t>(lastColumn);
    b[9] = static_cast<std::uint8_t>(lastColumn >> 8);
    b[10] = static_cast<std::uint8_t>(lastRow);
    b[11] = static_cast<std::uint8_t>(lastRow >> 8);
    return b;
  };
  struct Case {
    const char* what;
    Bytes file;
    std::string problem;
  };
  // The first file is one byte short of a 128-byte header plus 256 triples, 896 bytes. 300 x 300
  // is 90000 pixels, over the limit although each side alone would fit.
  const Case cases[] = {
      {"shorter than header and colour table", Bytes(tiny.begin(), tiny.begin() + 895),
       "too short for its header and palette"},
      {"width 0", withSize(0xFFFF, 1), "the picture has no pixels (0 x 2)"},
      {"negative height", withSize(3, 0xFFF0), "the picture has no pixels (4 x -15)"},
      {"more than 65535 pixels", withSize(299, 299), "the picture is too large (300 x 300, more than 65535 pixels)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = writeTemp("bad", c.file);
    // Capture has to begin before the load and is ended by GetCapturedStderr, so each case sees
    // only its own message.
    testing::internal::CaptureStderr();
    EXPECT_EQ(testpc::exitStatusOf([&] { loadPcx(path.c_str(), &slot, &palette); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Damaged PCX file " + path + ": " + c.problem + "!\n");
  }
}

TEST_F(PcxReader, AFileThatCannotBeOpenedEndsInTextModeWithStatus1) {
  // Missing, a folder, or a FIFO that nobody writes (refused, not waited on).
  const std::string missing = testing::TempDir() + "res_pcx_no_such_picture.pcx";
  const std::string folder = testing::TempDir() + "res_pcx_folder.pcx";
  const std::string fifo = testing::TempDir() + "res_pcx_fifo.pcx";
  std::filesystem::create_directories(folder);
  // A FIFO left by an interrupted run would make mkfifo fail. An existing folder is no trouble to
  // create_directories.
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::string& path : {missing, folder, fifo}) {
    SCOPED_TRACE(path);
    // Set again for each path, so that mode 3 afterwards shows that this very failure went back to
    // text mode.
    setVideoMode(0x13);
    testing::internal::CaptureStderr();
    EXPECT_EQ(testpc::exitStatusOf([&] { loadPcx(path.c_str(), &slot, &palette); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "***ERROR: opening graphics file " + path + "!\n");
    EXPECT_EQ(machine().vga.mode(), 3);
  }
  std::filesystem::remove(fifo);
  std::filesystem::remove(folder);
}

}  // namespace
