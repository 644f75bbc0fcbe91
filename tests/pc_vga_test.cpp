// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA colour table ports, the mode set and the display window.
#include <cmath>

#include "gfx/gfx.h"
#include "support/pc_fixture.h"

namespace {

class VgaAdapter : public testpc::PcTest {};

TEST_F(VgaAdapter, DataPortWritesAdvanceTheIndexAfterEveryThird) {
  pc::outp(0x3C8, 10);
  for (std::uint8_t v : {1, 2, 3, 4, 5, 6}) pc::outp(0x3C9, v);
  EXPECT_EQ(machine().vga.colour(10), (std::array<std::uint8_t, 3>{1, 2, 3}));
  EXPECT_EQ(machine().vga.colour(11), (std::array<std::uint8_t, 3>{4, 5, 6}));
  pc::outp(0x3C7, 11);
  EXPECT_EQ(pc::inp(0x3C9), 4);
  EXPECT_EQ(pc::inp(0x3C9), 5);
  EXPECT_EQ(pc::inp(0x3C9), 6);
  // The read index has moved on to entry 12.
  pc::outp(0x3C8, 12);
  for (std::uint8_t v : {7, 8, 9}) pc::outp(0x3C9, v);
  pc::outp(0x3C7, 11);
  for (int i = 0; i < 3; ++i) pc::inp(0x3C9);
  EXPECT_EQ(pc::inp(0x3C9), 7);
}

TEST_F(VgaAdapter, IntensitiesKeepTheirLowSixBits) {
  setColor(0, 204, 204, 241);
  setColor(0, 255, 255, 242);
  readColor(241);
  EXPECT_EQ(game.dacRead[0], 0);
  EXPECT_EQ(game.dacRead[1], 12);
  EXPECT_EQ(game.dacRead[2], 12);
  readColor(242);
  EXPECT_EQ(game.dacRead[1], 63);
}

TEST_F(VgaAdapter, Mode13hClearsTheWholeWindow) {
  std::fill(window(), window() + 65536, 7);
  setVideoMode(0x13);
  EXPECT_EQ(machine().vga.mode(), 0x13);
  EXPECT_TRUE(std::all_of(window(), window() + 65536, [](std::uint8_t b) { return b == 0; }));
  setVideoMode(3);
  EXPECT_EQ(machine().vga.mode(), 3);
}

// Every front end and capture shows a 6-bit intensity at this level; a
// shifted-and-copied widening (v << 2 | v >> 4) strays from the nearest
// level at 11 to 15 and 48 to 52.
TEST(DacLevel, EachIntensityIsTheNearestEightBitLevel) {
  for (int v = 0; v < 64; ++v) {
    const double exact = v * 255.0 / 63.0;
    EXPECT_LE(std::abs(pc::dacLevel(static_cast<std::uint8_t>(v)) - exact), 0.5) << v;
  }
  EXPECT_EQ(pc::dacLevel(63), 255);
  EXPECT_EQ(pc::dacRgb({63, 0, 32}), 0xFF0082u);
}

TEST_F(VgaAdapter, PictureGoesThroughTheColourTable) {
  setColor(63, 0, 32, 5);
  window()[0] = 5;
  window()[63999] = 5;
  window()[64000] = 5;  // hidden tail: not part of the picture
  std::vector<std::uint32_t> rgb(64000);
  machine().vga.toRgb(rgb.data());
  EXPECT_EQ(rgb[0], 0xFF0082u);
  EXPECT_EQ(rgb[63999], 0xFF0082u);
  // The table the window converts by holds the same colour at the same
  // place.
  EXPECT_EQ(machine().vga.rgbTable()[5], 0xFF0082u);
}

}  // namespace
