// SPDX-License-Identifier: GPL-2.0-or-later
// A touch screen's fingers into the mouse driver: the drag's ratio on
// screens of every size, the arrow put where the finger is, and a tap that
// clicks on the screens that wait for a click and never in play.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dev/dev.h"
#include "host/common/touch_feed.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

using host::TouchFeed;

// A drag of `length` CSS pixels in `steps` equal moves; the mickeys the
// driver's counters gained.
std::pair<int, int> dragged(TouchFeed& feed, double width, double lengthX, double lengthY, int steps) {
  pc::Mouse mouse;
  feed.setPictureWidth(width);
  for (int i = 0; i < steps; ++i) feed.drag(mouse, lengthX / steps, lengthY / steps);
  std::int16_t dx = 0, dy = 0;
  mouse.readMotion(dx, dy);
  return {dx, dy};
}

TEST(TouchFeed, ADragAcrossThePictureCrossesThePlayField) {
  struct Case {
    const char* screen;
    double width;  // the picture's, CSS pixels
    double speed;
    double fractionX, fractionY;  // of the width, the drag's length
    int steps;
    int expectX, expectY;
  };
  const Case cases[] = {
      {"phone portrait", 390, 1, 1, 0, 97, 280, 0},
      {"phone portrait, back", 390, 1, -1, 0, 390, -280, 0},
      {"phone portrait, half", 390, 1, 0.5, 0, 61, 140, 0},
      {"phone landscape", 520, 1, 1, 0, 1040, 280, 0},
      {"phone landscape, faster", 520, 2, 1, 0, 333, 560, 0},
      {"phone landscape, slower", 520, 0.5, 1, 0, 7, 140, 0},
      {"tablet portrait", 820, 1, 1, 0, 820, 280, 0},
      {"tablet landscape", 940, 0.25, 1, 0, 1880, 70, 0},
      {"small window", 160, 4, 1, 0, 160, 1120, 0},
      // Up and down at the ratio of the width: a drag of a quarter of it
      // is 70 mickeys whichever way it goes.
      {"phone portrait, up", 390, 1, 0, -0.25, 39, 0, -70},
      {"tablet, a slant", 820, 1, 0.5, 0.25, 410, 140, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    TouchFeed feed;
    feed.setSpeed(c.speed);
    const auto [dx, dy] = dragged(feed, c.width, c.fractionX * c.width, c.fractionY * c.width, c.steps);
    EXPECT_EQ(dx, c.expectX);
    EXPECT_EQ(dy, c.expectY);
  }
}

TEST(TouchFeed, SlowFingersAddUpAndBackAndForthNeverCreeps) {
  TouchFeed feed;
  // A third of a mickey a move on a phone: nothing lost over a long drag.
  const double third = 390.0 / 280.0 / 3.0;
  EXPECT_EQ(dragged(feed, 390, 3000 * third, 0, 3000).first, 1000);
  feed.forget();
  pc::Mouse mouse;
  for (int i = 0; i < 500; ++i) {
    feed.drag(mouse, 0.7, 0);
    feed.drag(mouse, -0.7, 0);
  }
  std::int16_t dx = 0, dy = 0;
  mouse.readMotion(dx, dy);
  EXPECT_EQ(dx, 0);
}

TEST(TouchFeed, TheSpeedIsHeldWithinItsRangeAndAWidthOfNoExtentIsIgnored) {
  struct Case {
    double given, kept;
  };
  const Case cases[] = {{1.5, 1.5},
                        {0.25, 0.25},
                        {4, 4},
                        {0, TouchFeed::kMinSpeed},
                        {-3, TouchFeed::kMinSpeed},
                        {50, TouchFeed::kMaxSpeed},
                        {std::numeric_limits<double>::quiet_NaN(), 1},
                        {std::numeric_limits<double>::infinity(), 1}};
  for (const Case& c : cases) {
    TouchFeed feed;
    feed.setSpeed(c.given);
    EXPECT_EQ(feed.speed(), c.kept) << c.given;
  }
  TouchFeed feed;
  feed.setPictureWidth(390);
  for (const double nothing : {0.0, -10.0, std::numeric_limits<double>::quiet_NaN()}) feed.setPictureWidth(nothing);
  EXPECT_EQ(dragged(feed, 390, 390, 0, 1).first, 280);
}

TEST(TouchFeed, AFingerPutsTheShownArrowWhereItIs) {
  struct Case {
    const char* what;
    int x, y;            // the finger, game pixels
    int atX, atY;        // where the arrow ends, game pixels
    int countX, countY;  // what the counters gained
  };
  // The menu's range, as the game sets it: 80..230 across, 50..135 down;
  // the arrow starts at the centre.
  const Case cases[] = {
      {"onto Play", 150, 80, 150, 80, -10, -20},
      {"to a corner of the range", 80, 135, 80, 135, -80, 35},
      {"beyond the range, held at its edge", 310, 190, 230, 135, 150, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pc::Mouse mouse;
    mouse.setRangeX(160, 460);
    mouse.setRangeY(50, 135);
    mouse.setPosition(320, 100);
    mouse.show();
    TouchFeed::point(mouse, c.x, c.y);
    EXPECT_EQ(mouse.x() / 2, c.atX);
    EXPECT_EQ(mouse.y(), c.atY);
    std::int16_t dx = 0, dy = 0;
    mouse.readMotion(dx, dy);
    EXPECT_EQ(dx, c.countX);
    EXPECT_EQ(dy, c.countY);
  }
  // Hidden (play), a finger on the picture leads nothing.
  pc::Mouse hidden;
  TouchFeed::point(hidden, 10, 10);
  std::int16_t dx = 0, dy = 0;
  hidden.readMotion(dx, dy);
  EXPECT_EQ(hidden.x(), 320);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

// Taps reach the driver as the page's host hands them on: at a retrace,
// through the button latch, which lets each click go after its hold.
class TouchTaps : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    archive.use();
    host.watch = [this](pc::Machine& m, pc::Frame) {
      latch.deliver(m.now(), [&m, this](int bit, bool down) {
        m.mouse.setButton(bit, down);
        if (down) ++clicks;
      });
    };
  }
  void tapAt(pc::Frame f, int x = -1, int y = -1) {
    host.at(f, [this, x, y](pc::Machine& m) {
      if (x >= 0) TouchFeed::point(m.mouse, x, y);
      TouchFeed::tap(m, latch);
    });
  }
  playtest::TestArchive archive;
  host::ButtonLatch latch;
  int clicks = 0;
};

TEST_F(TouchTaps, ATapPassesAScreenThatWaitsForAClick) {
  // The intro, the level box, the planets: the cursor hidden, the game
  // asking only the buttons.
  host.frameLimit = 200;
  tapAt(50);
  waitForClick();
  EXPECT_GE(machine().frame(), 50u);
  EXPECT_LE(machine().frame(), 52u);
  EXPECT_EQ(clicks, 1);
}

TEST_F(TouchTaps, ATapOnPlayPlaysAndOneOnHighScoresShowsThem) {
  // The menu fades in, then looks every fourth frame. A tap on High
  // scores opens the list, the next tap anywhere closes it, the third,
  // on Play, leaves the menu.
  host.frameLimit = 3000;
  tapAt(300, 150, 101);
  int listShown = 0;
  host.at(600, [&listShown](pc::Machine& m) { listShown = m.mouse.visible() ? 0 : 1; });
  tapAt(620, 10, 10);
  tapAt(1200, 150, 80);
  titleMenu();
  EXPECT_EQ(listShown, 1);
  EXPECT_GE(machine().frame(), 1200u);
  EXPECT_EQ(clicks, 3);
}

TEST_F(TouchTaps, ATapInPlayIsNoShot) {
  // The steering finger is lifted and put down again all the time: in
  // play, where the game reads the motion counters, a tap clicks nothing.
  playtest::fillPlaySlots();
  // No rock to take the ship, whose loss would wait for a click.
  for (Rock& r : game.rocks) r.state = -999;
  for (pc::Frame f = 20; f < 200; f += 15) tapAt(f);
  host.frameLimit = 220;
  int shots = 0;
  EXPECT_THROW(
      {
        while (mainLoopPass()) shots += game.shotActive;
      },
      testpc::Stuck);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(shots, 0);
}

}  // namespace
