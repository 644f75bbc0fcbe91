// SPDX-License-Identifier: GPL-2.0-or-later
// Hand motion into mickeys, one per game pixel on screen, fractions kept.
#include <gtest/gtest.h>

#include "host/common/mickeys.h"

namespace {

using host::MickeyCounter;

// Moves by (dx, dy) `times` times and adds up what comes out.
host::Mickeys moveMany(MickeyCounter& c, int dx, int dy, int times) {
  host::Mickeys sum;
  for (int i = 0; i < times; ++i) {
    const auto m = c.add(dx, dy);
    sum.dx += m.dx;
    sum.dy += m.dy;
  }
  return sum;
}

TEST(SdlMickeys, SlowMotionAddsUpInsteadOfBeingLost) {
  MickeyCounter c;
  c.setScale(2.0, 2.0, 1.0);
  // One-pixel moves at twice the size: a mickey every second move.
  EXPECT_EQ(c.add(1, 0).dx, 0);
  EXPECT_EQ(c.add(1, 0).dx, 1);
  EXPECT_EQ(c.add(0, 1).dy, 0);
  EXPECT_EQ(c.add(0, 1).dy, 1);
  EXPECT_EQ(c.add(-1, 0).dx, 0);
  EXPECT_EQ(c.add(-1, 0).dx, -1);
}

TEST(SdlMickeys, TotalsFollowTheHandOverLongRuns) {
  struct Case {
    double pixelW, pixelH, speed;
    int dx, dy, times;
    int expectX, expectY;
  };
  const Case cases[] = {
      {1.0, 1.0, 1.0, 3, -2, 100, 300, -200},   // 1:1
      {3.0, 3.0, 1.0, 1, 1, 1000, 333, 333},    // thirds
      {2.0, 2.4, 1.0, 1, 1, 1200, 600, 500},    // 4:3 picture at scale 2
      {2.0, 2.0, 1.5, 1, -1, 1000, 750, -750},  // --mouse-speed 1.5
      {4.0, 4.8, 0.5, 5, 7, 480, 300, 350},
  };
  for (const Case& k : cases) {
    MickeyCounter c;
    c.setScale(k.pixelW, k.pixelH, k.speed);
    const auto sum = moveMany(c, k.dx, k.dy, k.times);
    EXPECT_EQ(sum.dx, k.expectX) << k.pixelW << " " << k.speed;
    EXPECT_EQ(sum.dy, k.expectY) << k.pixelH << " " << k.speed;
  }
}

TEST(SdlMickeys, BackAndForthNeverCreepsAway) {
  MickeyCounter c;
  c.setScale(2.0, 2.0, 1.0);
  int x = 0;
  for (int i = 0; i < 1000; ++i) {
    x += c.add(1, 0).dx;
    x += c.add(-1, 0).dx;
  }
  EXPECT_EQ(x, 0);
  // Then a real move still arrives in full.
  EXPECT_EQ(moveMany(c, 4, 0, 5).dx, 10);
}

TEST(SdlMickeys, APictureOfNoSizeKeepsTheLastScale) {
  MickeyCounter c;
  c.setScale(2.0, 2.0, 1.0);
  c.setScale(0.0, 0.0, 1.0);  // the window was minimised
  EXPECT_EQ(c.add(10, 10).dx, 5);
}

}  // namespace
