// SPDX-License-Identifier: GPL-2.0-or-later
// The tools' run-length encoder against the game's decoder: archives written
// by dat::serialize and read back with loadImage and loadPalette.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "datlib/archive_writer.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "support/pc_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixels are stored row by row with x running fastest, so (x, y) lands at y * width + x. The
// colour function is called once per pixel in that same order.
dat::Picture picture(int width, int height, const std::function<std::uint8_t(int, int)>& colour) {
  dat::Picture p{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.pixels.push_back(colour(x, y));
  return p;
}

TEST(RleEncoder, CodesAsTheGameReadsThem) {
  struct Case {
    const char* what;
    Bytes pixels;
    Bytes coded;
  };
  // A run is coded as C0h plus its length, then the colour. FFh leaves room for 63 at most, so 64
  // zeros become FFh 00h for 63 of them and a plain 00h for the last.
  const Case cases[] = {
      {"a pixel below C0h stands for itself", {0x05}, {0x05}},
      {"BFh is still a pixel", {0xBF, 0x00}, {0xBF, 0x00}},
      {"a single C0h to FFh is a run of one", {0xC0, 0xC5, 0xFF}, {0xC1, 0xC0, 0xC1, 0xC5, 0xC1, 0xFF}},
      {"two equal pixels are a run", {0x07, 0x07}, {0xC2, 0x07}},
      {"63 is the longest run", Bytes(63, 0xC0), {0xFF, 0xC0}},
      {"64 is a run and a pixel", Bytes(64, 0x00), {0xFF, 0x00, 0x00}},
      {"126 are two runs", Bytes(126, 0x07), {0xFF, 0x07, 0xFF, 0x07}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dat::encodeRle(c.pixels.data(), c.pixels.size()), c.coded);
  }
}

class EncoderRoundTrip : public testpc::PcTest {};

TEST_F(EncoderRoundTrip, EveryPictureDecodesToItself) {
  // The fixed seed gives the same pictures on each run, so a failing index can be reproduced.
  std::mt19937 rng(20240601);
  auto any = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  dat::Archive archive;
  for (std::uint8_t& level : archive.palette) level = static_cast<std::uint8_t>(any(64));
  archive.word6 = 0x1234;
  for (std::uint8_t& score : archive.scores) score = static_cast<std::uint8_t>(any(256));

  auto& e = archive.entries;
  e.push_back(picture(1, 1, [](int, int) { return 0xC3; }));
  e.push_back(picture(320, 200, [](int, int) { return 0; }));  // runs of 63 across every row end
  // No two neighbours are equal and all lie in C0h to FFh, so each pixel needs the two-byte run of
  // one.
  e.push_back(picture(64, 4, [](int x, int y) { return static_cast<std::uint8_t>(0xC0 + (x + y) % 64); }));
  // Bands of seven: the last is cut to 3 pixels of 11h and the next row opens with 7 more, so
  // equal pixels meet across the row end.
  e.push_back(picture(255, 257, [](int x, int) { return static_cast<std::uint8_t>(x / 7 % 2 ? 0xEE : 0x11); }));
  // 125 pixels of FFh, a lone 1 ending the middle row, then 63 more: a full run, one of 62, a
  // single and a full run.
  e.push_back(picture(63, 3, [](int x, int y) { return static_cast<std::uint8_t>(y == 1 && x == 62 ? 1 : 0xFF); }));
  for (int n = 0; n < 40; ++n) {
    const int width = 1 + any(70), height = 1 + any(40);
    // Few colours give runs, all 256 give singles of every kind.
    const int colours = n % 2 ? 3 : 256;
    // BEh to C0h straddles the limit between plain pixels and run codes.
    e.push_back(picture(width, height,
                        [&](int, int) { return static_cast<std::uint8_t>(colours == 3 ? 0xBE + any(3) : any(256)); }));
  }

  const Bytes bytes = dat::serialize(archive);
  const std::string path = testing::TempDir() + "dat_tool_encoder_round_trip.dat";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loaders open it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(rledat::scoreTailOffset(bytes.size())), bytes.end()),
            Bytes(archive.scores.begin(), archive.scores.end()));

  Palette palette;
  loadPalette(path.c_str(), &palette);
  for (int i = 0; i < 255; ++i) {
    // The archive keeps its levels as red, green, blue triples, so colour 2 is at 6, 7 and 8.
    ASSERT_EQ(palette.red[i], archive.palette[3 * i]) << i;
    ASSERT_EQ(palette.green[i], archive.palette[3 * i + 1]) << i;
    ASSERT_EQ(palette.blue[i], archive.palette[3 * i + 2]) << i;
  }
  Image slot;
  for (std::size_t i = 0; i < e.size(); ++i) {
    SCOPED_TRACE(i);
    loadImage(path.c_str(), &slot, static_cast<std::int16_t>(i));
    ASSERT_EQ(slot.width, e[i].width);
    ASSERT_EQ(slot.height, e[i].height);
    ASSERT_EQ(Bytes(slot.pixels, slot.pixels + slot.width * slot.height), e[i].pixels);
  }
  // The slot serves all the pictures in turn; what it holds after the last one is released here.
  std::free(slot.pixels);
}

}  // namespace
