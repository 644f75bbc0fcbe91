// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard buffer, the C library's console input and the mouse driver
// as the game reads them.
#include "dev/dev.h"
#include "support/pc_fixture.h"

namespace {

class GameInput : public testpc::PcTest {
 protected:
  // Fails the test if the buffer refuses the keystroke, so a full buffer can't pass unnoticed.
  void key(std::uint8_t scan, std::uint8_t ch) { ASSERT_TRUE(machine().keyboard.push({scan, ch})); }
};

TEST_F(GameInput, PollKeyTakesOneKeystrokeAtATimeOldestFirst) {
  EXPECT_EQ(pollKey(), 0);
  key(0x1E, 'a');
  key(0x01, 27);
  // pollKey gives the scan code, not the character: 0x1E for 'a', and 1, not 27, for the next key.
  EXPECT_EQ(pollKey(), 0x1E);
  EXPECT_EQ(machine().keyboard.size(), 1u);
  EXPECT_EQ(pollKey(), 1);
  EXPECT_EQ(pollKey(), 0);
  // A keystroke with scan code 0 reads like an empty buffer, but is consumed.
  key(0, 0xE9);
  EXPECT_EQ(pollKey(), 0);
  EXPECT_EQ(machine().keyboard.size(), 0u);
}

TEST_F(GameInput, TheBufferHoldsFifteenKeystrokes) {
  // Scan codes 2 to 16 are all different, so reading them back proves the order, and that the
  // refused sixteenth key overwrote nothing.
  for (int i = 0; i < 15; ++i) key(static_cast<std::uint8_t>(2 + i), '1');
  EXPECT_FALSE(machine().keyboard.push({0x30, 'b'}));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(pollKey(), 2 + i);
}

TEST_F(GameInput, ReadKeyWaitsForAKeystroke) {
  host.at(3, [](pc::Machine& m) { m.keyboard.push({0x1C, 13}); });
  EXPECT_EQ(readKey(), 0x1C);
  // The wait ends at the very start of retrace 3, with no time added after the key arrives.
  EXPECT_EQ(machine().now(), pc::retraceStart(3));
}

TEST_F(GameInput, GetchGivesExtendedKeysAsZeroThenTheScanCode) {
  key(0x48, 0);  // up
  key(0x1E, 'a');
  key(0x47, 0xE0);  // grey home
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 0);
  // One keystroke is already taken, but its scan code is still owed, so kbhit must stay true
  // between the two halves.
  EXPECT_TRUE(pc::kbhit());
  EXPECT_EQ(pc::getch(), 0x48);
  EXPECT_EQ(pc::getch(), 'a');
  EXPECT_EQ(pc::getch(), 0);
  EXPECT_EQ(pc::getch(), 0x47);
  EXPECT_FALSE(pc::kbhit());
}

TEST_F(GameInput, BusyWaitingOnKbhitLetsTheClockRunToTheKey) {
  // The key comes only when simulated time reaches frame 40, so the loop must move the clock
  // itself or it would never end.
  host.at(40, [](pc::Machine& m) { m.keyboard.push({0x10, 'q'}); });
  while (!pc::kbhit()) pc::spin();
  EXPECT_EQ(pc::frameAt(machine().now()), 40u);
  EXPECT_EQ(pc::getch(), 'q');
}

TEST_F(GameInput, MouseStartsHiddenAtTheCentre) {
  mousePoll();
  EXPECT_EQ(game.mouseX, 160);
  EXPECT_EQ(game.mouseY, 100);
  EXPECT_EQ(game.mouseButtons, 0);
  EXPECT_FALSE(machine().mouse.visible());
  mouseShow();
  EXPECT_TRUE(machine().mouse.visible());
  mouseHide();
  EXPECT_FALSE(machine().mouse.visible());
  // As the driver counts them: a second show does not outweigh the next hide,
  // and two hides need two shows.
  mouseShow();
  // Taking visible as 0 and hidden as below 0, this show leaves the count at 0 and the next hide
  // makes it -1. Later two hides reach -2, one show gives -1, still hidden, and the second gives
  // 0.
  mouseShow();
  mouseHide();
  EXPECT_FALSE(machine().mouse.visible());
  mouseShow();
  EXPECT_TRUE(machine().mouse.visible());
  mouseHide();
  mouseHide();
  mouseShow();
  EXPECT_FALSE(machine().mouse.visible());
  mouseShow();
  EXPECT_TRUE(machine().mouse.visible());
}

TEST_F(GameInput, HorizontalCoordinatesAreHalvedAndRangesDoubled) {
  struct Case {
    int driverX;
    int mouseX;
  };
  // 301 is the odd case: its half is rounded down to 150.
  for (const Case c : {Case{639, 319}, Case{301, 150}, Case{0, 0}, Case{2, 1}}) {
    machine().mouse.setPosition(c.driverX, 50);
    mousePoll();
    EXPECT_EQ(game.mouseX, c.mouseX) << c.driverX;
  }
  // Only the horizontal limits are doubled, 80 to 160 and 230 to 460; rows pass through unchanged.
  mouseSetRange(80, 50, 230, 135);
  EXPECT_EQ(machine().mouse.minX(), 160);
  EXPECT_EQ(machine().mouse.maxX(), 460);
  EXPECT_EQ(machine().mouse.minY(), 50);
  EXPECT_EQ(machine().mouse.maxY(), 135);
  mousePoll();
  EXPECT_EQ(game.mouseX, 80);  // the cursor was moved into the range
  // The right limit becomes 640 in driver units, so a position of 1000 is held at 640 and reads as
  // 320.
  mouseSetRange(0, 0, 320, 200);
  machine().mouse.setPosition(1000, 1000);
  mousePoll();
  EXPECT_EQ(game.mouseX, 320);
  EXPECT_EQ(game.mouseY, 200);
}

TEST_F(GameInput, MotionCountersReadAndClear) {
  machine().mouse.move(7, -3);
  machine().mouse.move(-2, 1);
  mouseReadMotion();
  // Moves add up between reads: 7 - 2 across and -3 + 1 down.
  EXPECT_EQ(game.mouseDX, 5);
  EXPECT_EQ(game.mouseDY, -2);
  mouseReadMotion();
  EXPECT_EQ(game.mouseDX, 0);
  EXPECT_EQ(game.mouseDY, 0);
}

TEST_F(GameInput, TheCursorFollowsMickeysAtTheDriversSpeed) {
  machine().mouse.move(10, 10);  // speed 50: 10 units across, 5 rows down
  EXPECT_EQ(machine().mouse.x(), 330);
  EXPECT_EQ(machine().mouse.y(), 105);
  mouseSetSensitivity(20, 20, 64);
  // Five single steps give 2 units across and 1 row down, 0.4 and 0.2 a step. Dropping the
  // fraction at each step would leave the cursor where it was.
  for (int i = 0; i < 5; ++i) machine().mouse.move(1, 1);  // fractions carry
  EXPECT_EQ(machine().mouse.x(), 332);
  EXPECT_EQ(machine().mouse.y(), 106);
}

TEST_F(GameInput, WaitForClickWantsTheLeftButtonAlone) {
  struct Case {
    const char* what;
    std::uint16_t heldAtStart;
    pc::Frame returnsAt;
  };
  // Buttons are read as a mask, left 1 and right 2, and only exactly 1 ends the wait. With both
  // held, releasing the right at frame 4 is enough; with the right held, frame 4 gives 0, frame 5
  // gives 2 and frame 6 gives 1.
  const Case cases[] = {{"left held", 1, 0}, {"right held", 2, 6}, {"both held", 3, 4}, {"none", 0, 6}};
  for (const Case& c : cases) {
    // A new host and power-on for each case starts the frame count from 0 again.
    testpc::ScriptedHost h;
    pc::powerOn(h);
    pc::machine().mouse.setButton(0, c.heldAtStart & 1);
    pc::machine().mouse.setButton(1, c.heldAtStart & 2);
    h.at(4, [](pc::Machine& m) { m.mouse.setButton(1, false); });
    h.at(5, [](pc::Machine& m) { m.mouse.setButton(1, true); });
    h.at(6, [](pc::Machine& m) {
      m.mouse.setButton(1, false);
      m.mouse.setButton(0, true);
    });
    waitForClick();
    EXPECT_EQ(game.mouseButtons, 1) << c.what;
    EXPECT_EQ(pc::frameAt(pc::machine().now()), c.returnsAt) << c.what;
  }
}

}  // namespace
