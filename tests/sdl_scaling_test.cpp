// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's place and size in the window for each scaling mode, and
// the scaler that fills it: even scaling gives every game pixel the same
// number of screen pixels, blended only where two game pixels meet, and a
// pass that makes a few pixels again makes only the pixels that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/common/rect_merge.h"
#include "host/sdl/geometry.h"
#include "host/sdl/scaler.h"

namespace {

using host::Rect;
using host::RowChange;
using host::window::pictureRect;
using host::window::Scaler;
using host::window::Scaling;

TEST(SdlScaling, PictureRectForEachModeAndWindow) {
  struct Case {
    int w, h;
    bool aspect;
    Scaling mode;
    Rect expected;
  };
  const Case cases[] = {
      {640, 480, true, Scaling::even, {0, 0, 640, 480}},
      {900, 400, true, Scaling::even, {183, 0, 533, 400}},      // the height limits: 400 * 4 / 3
      {900, 400, true, Scaling::integer, {290, 80, 320, 240}},  // whole multiples leave wide borders
      {900, 400, true, Scaling::fit, {0, 0, 900, 400}},
      {960, 720, true, Scaling::even, {0, 0, 960, 720}},
      {1920, 1080, true, Scaling::even, {240, 0, 1440, 1080}},
      {1920, 1080, true, Scaling::integer, {320, 60, 1280, 960}},
      {1920, 1080, false, Scaling::even, {96, 0, 1728, 1080}},  // 8:5 square pixels
      {700, 1000, true, Scaling::even, {0, 237, 700, 525}},     // the width limits
      {200, 100, true, Scaling::even, {33, 0, 133, 100}},
  };
  for (const Case& c : cases) {
    const Rect r = pictureRect(c.w, c.h, c.aspect, c.mode);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode);
  }
  for (Scaling m : {Scaling::even, Scaling::integer, Scaling::fit}) {
    EXPECT_TRUE(pictureRect(0, 480, true, m).empty());
    EXPECT_TRUE(pictureRect(640, -1, true, m).empty());
  }
}

TEST(SdlScaling, NamesAndTheLargestScaleThatFits) {
  EXPECT_EQ(host::window::scalingNamed("even"), Scaling::even);
  EXPECT_EQ(host::window::scalingNamed("integer"), Scaling::integer);
  EXPECT_EQ(host::window::scalingNamed("fit"), Scaling::fit);
  EXPECT_FALSE(host::window::scalingNamed("stretch"));
  EXPECT_EQ(host::window::largestScale(1024, 768, true), 3);    // 960x720
  EXPECT_EQ(host::window::largestScale(1920, 1040, true), 4);   // 1280x960
  EXPECT_EQ(host::window::largestScale(1920, 1040, false), 5);  // 1600x1000
  EXPECT_EQ(host::window::largestScale(300, 200, true), 1);
}

// A picture of game pixels each a colour of its own (red from x, green from
// y, blue the checkerboard), so any output pixel says where it came from.
std::vector<std::uint32_t> numbered() {
  std::vector<std::uint32_t> p(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      p[static_cast<std::size_t>(y) * 320 + x] =
          static_cast<std::uint32_t>((x * 3 % 256) << 16 | (y * 5 % 256) << 8 | ((x + y) % 2) * 255);
  return p;
}

TEST(SdlScaling, EvenScalingGivesEveryGamePixelTheSameSize) {
  const std::vector<std::uint32_t> picture = numbered();
  struct Size {
    int w, h;
  };
  for (const Size s : {Size{640, 480}, Size{960, 720}, Size{533, 400}, Size{1440, 1080}, Size{1280, 960}}) {
    Scaler scaler;
    scaler.setSize(s.w, s.h, true);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s.w) * s.h);
    scaler.scale(picture.data(), out.data(), s.w);
    // Count, for every game row, the output rows that show it unblended
    // in column 0 (plus the column's own blends): every row's share is
    // within one of every other's.
    std::vector<int> pure(200, 0), columns(320, 0);
    const auto rows = Scaler::taps(200, s.h, true);
    const auto cols = Scaler::taps(320, s.w, true);
    for (const auto& t : rows) {
      ASSERT_LE(t.b - t.a, 1);
      if (t.weight == 0) ++pure[static_cast<std::size_t>(t.a)];
    }
    for (const auto& t : cols) {
      ASSERT_LE(t.b - t.a, 1);
      if (t.weight == 0) ++columns[static_cast<std::size_t>(t.a)];
    }
    const auto [rmin, rmax] = std::minmax_element(pure.begin() + 1, pure.end() - 1);
    EXPECT_LE(*rmax - *rmin, 1) << s.w << "x" << s.h;
    const auto [cmin, cmax] = std::minmax_element(columns.begin() + 1, columns.end() - 1);
    EXPECT_LE(*cmax - *cmin, 1) << s.w << "x" << s.h;
    // Unblended output pixels are exactly their game pixel.
    for (int y = 0; y < s.h; y += 7)
      for (int x = 0; x < s.w; x += 5) {
        const auto& ty = rows[static_cast<std::size_t>(y)];
        const auto& tx = cols[static_cast<std::size_t>(x)];
        if (ty.weight == 0 && tx.weight == 0) {
          ASSERT_EQ(out[static_cast<std::size_t>(y) * s.w + x], picture[static_cast<std::size_t>(ty.a) * 320 + tx.a]);
        }
      }
  }
}

TEST(SdlScaling, PixelsThatDidNotChangeAreLeftAsTheyWere) {
  // Whole multiples across (made from the picture itself) and blended
  // columns (made through a row at the output width), at sizes that repeat
  // rows whole and that blend them.
  struct Case {
    int w, h;
  };
  for (const Case size : {Case{960, 720}, Case{640, 480}, Case{900, 675}, Case{320, 200}, Case{1280, 1000}}) {
    for (const bool smooth : {true, false}) {
      std::vector<std::uint32_t> picture = numbered();
      Scaler scaler;
      scaler.setSize(size.w, size.h, smooth);
      const std::size_t pitch = static_cast<std::size_t>(size.w) + 7;  // the surface may be wider
      std::vector<std::uint32_t> out(pitch * static_cast<std::size_t>(size.h)), fresh(out.size());
      scaler.scale(picture.data(), out.data(), static_cast<int>(pitch));
      std::vector<RowChange> changed(200);
      // Two stars, a row changed whole, and the corners.
      auto change = [&](int x, int y, int n) {
        changed[static_cast<std::size_t>(y)].add({x, x + n});
        for (int k = x; k < x + n; ++k) picture[static_cast<std::size_t>(y) * 320 + k] ^= 0x808080;
      };
      change(100, 50, 1);
      change(101, 51, 1);
      change(300, 51, 2);  // a second run in the same row
      change(0, 120, 320);
      change(0, 0, 1);
      change(319, 199, 1);
      const auto rects = scaler.scale(picture.data(), out.data(), static_cast<int>(pitch), &changed);
      Scaler whole;
      whole.setSize(size.w, size.h, smooth);
      whole.scale(picture.data(), fresh.data(), static_cast<int>(pitch));
      const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h) + (smooth ? " smooth" : " plain");
      EXPECT_EQ(out, fresh) << name;
      // What was made again lies in the rectangles, and they are small.
      long area = 0;
      for (const Rect& r : rects) {
        area += static_cast<long>(r.w) * r.h;
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.w, size.w) << name;
        EXPECT_LE(r.y + r.h, size.h) << name;
      }
      // The whole row and five stars, each a game pixel's screen pixels
      // with a blended edge or two.
      const long across = (size.w + 319) / 320 + 1, down = (size.h + 199) / 200 + 1;
      EXPECT_LE(area, size.w * (down + 1) + 6 * across * down * 4) << name;
      EXPECT_GE(area, size.w * (size.h / 200) + 4 * (size.w / 320) * (size.h / 200)) << name;
    }
  }
}

TEST(SdlScaling, WholeMultiplesNeedNoBlending) {
  const std::vector<std::uint32_t> picture = numbered();
  Scaler scaler;
  scaler.setSize(960, 600, true);
  std::vector<std::uint32_t> out(960 * 600);
  scaler.scale(picture.data(), out.data(), 960);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 960; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * 960 + x], picture[static_cast<std::size_t>(y / 3) * 320 + x / 3]);
}

TEST(SdlScaling, PlainScalingTakesTheNearestPixelAndKeepsThePitch) {
  const std::vector<std::uint32_t> picture = numbered();
  Scaler scaler;
  scaler.setSize(640, 480, false);
  const int pitch = 700;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(pitch) * 480, 0xABCDEF);
  scaler.scale(picture.data(), out.data(), pitch);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y) * pitch + x],
                picture[static_cast<std::size_t>((2 * y + 1) * 200 / 960) * 320 + x / 2]);
    for (int x = 640; x < pitch; ++x) ASSERT_EQ(out[static_cast<std::size_t>(y) * pitch + x], 0xABCDEFu);
  }
}

TEST(SdlScaling, BlendsLieBetweenTheirTwoPixels) {
  std::vector<std::uint32_t> picture(320 * 200, 0);
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < 320; ++x) picture[static_cast<std::size_t>(y) * 320 + x] = 0xFFFFFF;
  // Black above the edge, white below, and a grey row between them where
  // the edge falls inside an output row: at 675 rows its middle crosses
  // row 337. Whole multiples across and blended columns alike.
  struct Case {
    int w, h, greys;
  };
  for (const Case c : {Case{640, 480, 0}, Case{960, 675, 1}, Case{900, 675, 1}, Case{960, 720, 0}}) {
    Scaler scaler;
    scaler.setSize(c.w, c.h, true);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.w) * c.h);
    scaler.scale(picture.data(), out.data(), c.w);
    int greys = 0;
    for (int y = 0; y < c.h; ++y) {
      const std::uint32_t v = out[static_cast<std::size_t>(y) * c.w + 17];
      if (v != 0 && v != 0xFFFFFF) {
        ++greys;
        EXPECT_EQ(v & 0xFF, (v >> 8) & 0xFF);
        EXPECT_EQ(v & 0xFF, (v >> 16) & 0xFF);
        EXPECT_EQ(y, c.h / 2) << c.w << "x" << c.h;
      }
      if (y < c.h / 2 - 1) {
        EXPECT_EQ(v, 0u) << y;
      }
      if (y > c.h / 2) {
        EXPECT_EQ(v, 0xFFFFFFu) << y;
      }
    }
    EXPECT_EQ(greys, c.greys) << c.w << "x" << c.h;
  }
}

}  // namespace
