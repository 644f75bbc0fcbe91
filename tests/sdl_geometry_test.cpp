// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's place in the window: whole multiples where they fit,
// centred, the monitor's proportion kept.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/sdl/geometry.h"

namespace {

using host::Rect;
using host::window::fitPicture;

// Checks the sums that place a picture in an area of w by h. With aspect true one unit is 320 x
// 240, with it false 320 x 200. A table fixes exact rectangles for known sizes, and a sweep over
// many areas checks the rules that hold for the rest. The last test covers the scale chosen for a
// desktop and the window size that follows from a scale.
struct FitCase {
  int w, h;
  bool aspect;
  Rect expected;
};

// The side with less room sets the scale, and half of what is left, rounded down, goes before the
// picture. For 959 x 719 both sides hold 2 units, leaving 319 columns and 239 rows, hence 159 and
// 119.
TEST(SdlGeometry, FitsTheLargestWholeMultipleCentred) {
  const FitCase cases[] = {
      {640, 480, true, {0, 0, 640, 480}},          // exactly scale 2
      {640, 480, false, {0, 40, 640, 400}},        // square pixels: bars above and below
      {1920, 1080, true, {320, 60, 1280, 960}},    // full HD: scale 4 with bars
      {1920, 1080, false, {160, 40, 1600, 1000}},  // scale 5
      {1000, 500, true, {180, 10, 640, 480}},      // the height limits it
      {959, 719, true, {159, 119, 640, 480}},      // one pixel short of scale 3
      {320, 240, true, {0, 0, 320, 240}},
  };
  for (const FitCase& c : cases) {
    const Rect r = fitPicture(c.w, c.h, c.aspect);
    EXPECT_EQ(r.x, c.expected.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.expected.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.expected.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.expected.h) << c.w << "x" << c.h;
  }
}

TEST(SdlGeometry, SmallerThanOneUnitShrinksInProportion) {
  const Rect r = fitPicture(200, 100, true);
  EXPECT_EQ(r.h, 100);
  EXPECT_EQ(r.w, 133);  // 100 * 4 / 3
  // 67 columns are left over, so the right bar is one wider than the left.
  EXPECT_EQ(r.x, 33);
  EXPECT_EQ(r.y, 0);
  // One column calls for 200 / 320 of a row, which would round down to nothing; a side must stay
  // at least 1.
  const Rect tiny = fitPicture(1, 1, false);
  EXPECT_EQ(tiny.w, 1);
  EXPECT_EQ(tiny.h, 1);
}

TEST(SdlGeometry, AnAreaOfNoSizeGetsNoPicture) {
  EXPECT_TRUE(fitPicture(0, 0, true).empty());
  EXPECT_TRUE(fitPicture(640, 0, true).empty());
  EXPECT_TRUE(fitPicture(-5, 400, false).empty());
}

TEST(SdlGeometry, EveryAreaGetsACentredPictureInsideIt) {
  for (const bool aspect : {true, false}) {
    const int unitH = aspect ? 240 : 200;
    // The odd steps make both sides alternate between odd and even, so even and odd remainders are
    // both centred.
    for (int w = 1; w <= 2000; w += 37) {
      for (int h = 1; h <= 1300; h += 29) {
        const Rect r = fitPicture(w, h, aspect);
        ASSERT_FALSE(r.empty());
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.w, w);
        ASSERT_LE(r.y + r.h, h);
        ASSERT_LE(std::abs((w - r.w - r.x) - r.x), 1) << w << "x" << h;
        ASSERT_LE(std::abs((h - r.h - r.y) - r.y), 1) << w << "x" << h;
        if (w >= 320 && h >= unitH) {
          // A whole multiple, and the next one would not fit.
          ASSERT_EQ(r.w % 320, 0);
          const int n = r.w / 320;
          ASSERT_EQ(r.h, n * unitH);
          ASSERT_TRUE(320 * (n + 1) > w || unitH * (n + 1) > h) << w << "x" << h;
        } else {
          // Whole pixels disturb the proportion more in a small picture, so the allowance grows as
          // the sides shrink. For 133 x 100 it is about 0.026.
          ASSERT_NEAR(static_cast<double>(r.w) / r.h, 320.0 / unitH, 1.5 / r.h + 1.5 / r.w);
          // One side must reach the area's edge, give or take a pixel of rounding, or a larger
          // picture would have fitted.
          ASSERT_TRUE(r.w == w || r.h == h || r.w == w - 1 || r.h == h - 1);
        }
      }
    }
  }
}

// A scale that fills the desktop is passed over: 3840 x 2160 holds exactly 9 units of 240 rows,
// yet 8 is expected.
TEST(SdlGeometry, DefaultScaleLeavesRoomOnTheDesktop) {
  struct Case {
    int w, h;
    bool aspect;
    int scale;
  };
  const Case cases[] = {
      {1920, 1080, true, 4},   // 1280x960 in 1080 rows
      {1920, 1080, false, 4},  // 1280x800; 5 would be 1000 rows of 1080
      {1280, 1024, true, 3},  {1024, 768, true, 2}, {640, 480, true, 1}, {300, 200, true, 1},  // never below 1
      {3840, 2160, true, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::window::defaultScale(c.w, c.h, c.aspect), c.scale) << c.w << "x" << c.h;
  }
  const auto s = host::window::windowSize(3, true);
  EXPECT_EQ(s.w, 960);
  EXPECT_EQ(s.h, 720);
  const auto q = host::window::windowSize(3, false);
  EXPECT_EQ(q.h, 600);
}

}  // namespace
