// SPDX-License-Identifier: GPL-2.0-or-later
// The ship, its shot and its shield: the buttons, the clamp, the cooldown,
// the drain per level, the shot sound and the hit test.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "play/play.h"
#include "support/case_names.h"
#include "support/play_harness.h"

namespace {

using playtest::countColour;
using playtest::pixel;

// Runs the steps for the ship, its shot and its shield one at a time: a test seeds the shared game
// state, calls a step, then checks the fields and counts pixels of one colour in the display
// window. The pixel counts work because the pictures loaded in SetUp are solid blocks, each kind
// in its own colour: 60 for the plain ship, 61 for the shielded one, 90 for the shot. A count over
// a wide area therefore shows leftovers as well as missing parts. Where steps depend on each
// other, as with firing and its cooldown, the tests call them in the main loop's order.
class Ship : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    playtest::fillPlaySlots();
    // Starts empty, so a score text seen later was written by the hit under test.
    game.scoreText[0] = '\0';
  }
};

struct ButtonCase {
  const char* name;
  std::int16_t buttons;
  std::int16_t shotActive;
  std::int16_t fireCooldown;
  std::int16_t shieldEnergy;
  bool fires;
  bool shields;
};

class Buttons : public Ship, public testing::WithParamInterface<ButtonCase> {};

TEST_P(Buttons, FireAndShieldOnlyOnTheirOwnButton) {
  const ButtonCase& c = GetParam();
  game.shipX = 100;
  game.shipY = 150;
  // Set beforehand so that the shield cases can show it being cleared, which marks the plain
  // picture as due for a redraw.
  game.shipRestored = 1;
  game.mouseButtons = c.buttons;
  game.shotActive = c.shotActive;
  game.fireCooldown = c.fireCooldown;
  game.shieldEnergy = c.shieldEnergy;
  handleButtons();
  if (c.fires) {
    // Half the plain ship's 40 columns, less the shot's offset of 11: 100 + 20 - 11 = 109.
    EXPECT_EQ(game.shotX, 100 + 20 - 11);
    EXPECT_EQ(game.shotY, 140);
    EXPECT_EQ(game.shotActive, 1);
    // Zero means ready, so the counter starts at 1 and fireCooldownStep counts it up from there.
    EXPECT_EQ(game.fireCooldown, 1);
    EXPECT_EQ(game.shotSound, 1200);
  } else {
    EXPECT_EQ(game.shotActive, c.shotActive);
    EXPECT_EQ(game.fireCooldown, c.fireCooldown);
    EXPECT_EQ(game.shotSound, 0);
  }
  EXPECT_EQ(game.shieldActive, c.shields ? 1 : 0);
  EXPECT_EQ(game.shipFrame, c.shields ? 1 : 0);
  EXPECT_EQ(game.shipRestored, c.shields ? 0 : 1);
  // The bounds are inclusive: 100 to 143 is 44 columns and 150 to 181 is 32 rows, the whole
  // shielded picture.
  EXPECT_EQ(countColour(100, 150, 143, 181, 61), c.shields ? 44 * 32 : 0);
}

// The button value is matched as a whole, not bit by bit: 3 holds both the left and right bits,
// yet neither acts. A single unit of energy is enough to raise the shield.
INSTANTIATE_TEST_SUITE_P(Cases, Buttons,
                         testing::Values(ButtonCase{"LeftFires", 1, 0, 0, 72, true, false},
                                         ButtonCase{"LeftWithShotInFlight", 1, 1, 0, 72, false, false},
                                         ButtonCase{"LeftDuringCooldown", 1, 0, 5, 72, false, false},
                                         ButtonCase{"RightShields", 2, 0, 0, 72, false, true},
                                         ButtonCase{"RightWithOneUnitLeft", 2, 0, 0, 1, false, true},
                                         ButtonCase{"RightWithNoEnergy", 2, 0, 0, 0, false, false},
                                         ButtonCase{"BothDoNothing", 3, 0, 0, 72, false, false},
                                         ButtonCase{"MiddleDoesNothing", 4, 0, 0, 72, false, false}),
                         testsupport::byName);

// The shield has just been let go, but the 44-column picture is still current, so half of it is 22
// and the shot starts at 111 instead of 109. Restoring the plain ship before the buttons are
// handled would shift the shot.
TEST_F(Ship, ShotCentresOnTheShieldedImageBeforeTheRestore) {
  game.shipX = 100;
  game.shipY = 150;
  game.shipFrame = 1;
  game.mouseButtons = 1;
  handleButtons();
  EXPECT_EQ(game.shotX, 100 + 22 - 11);
}

struct MoveCase {
  std::int16_t dx, dy, x, y;
};

class Move : public Ship, public testing::WithParamInterface<MoveCase> {};

// The position is clamped to x 0 to 280 and y 100 to 170, which keeps the 40 by 30 picture inside
// columns 0 to 319 and above row 200. A dx of 500 gives 640 and stops at 280.
TEST_P(Move, StopsAtTheBounds) {
  const MoveCase& c = GetParam();
  game.shipX = 140;
  game.shipY = 150;
  drawImage(140, 150, game.shipImages[0]);
  game.mouseDX = c.dx;
  game.mouseDY = c.dy;
  moveShip();
  EXPECT_EQ(game.shipX, c.x);
  EXPECT_EQ(game.shipY, c.y);
  // Exactly one ship's worth of pixels in the whole lower half proves the old picture was wiped;
  // the next count proves the new one is complete.
  EXPECT_EQ(countColour(0, 100, 319, 199, 60), 40 * 30);
  EXPECT_EQ(countColour(c.x, c.y, c.x + 39, c.y + 29, 60), 40 * 30);
}

INSTANTIATE_TEST_SUITE_P(Cases, Move,
                         testing::Values(MoveCase{-5, -3, 135, 147}, MoveCase{-500, 0, 0, 150},
                                         MoveCase{500, 0, 280, 150}, MoveCase{0, -200, 140, 100},
                                         MoveCase{0, 200, 140, 170}, MoveCase{0, 0, 140, 150}),
                         [](const auto& i) {
                           // Both deltas go into the name because neither is unique alone: three
                           // cases have a dx of 0, and the test library rejects duplicate names.
                           return testsupport::numbered("X", i.param.dx) + testsupport::numbered("Y", i.param.dy);
                         });

// Frames from a shot until the next can be fired, counted the way the main
// loop runs the steps: buttons before the retrace, the cooldown after it.
int framesUntilNextShot() {
  game.shotActive = 0;
  game.fireCooldown = 0;
  game.mouseButtons = 1;
  handleButtons();
  // The firing frame gets its cooldown step too, so the counter already stands at 2 when frame 1
  // begins.
  fireCooldownStep();
  game.shotActive = 0;  // the shot is long gone
  for (int frame = 1; frame < 1000; ++frame) {
    handleButtons();
    if (game.shotActive != 0) return frame;
    fireCooldownStep();
  }
  // No second shot came in 999 frames, a value that no expected delay can match.
  return -1;
}

// With a delay of 16 the counter is 2 in frame 1 and 15 in frame 14. The step after that would
// reach 16 and resets it to 0 instead, so frame 15 fires.
TEST_F(Ship, CooldownLastsTheDelayLessOneFrame) {
  for (std::int16_t delay : {37, 16, 40}) {
    game.fireDelay = delay;
    EXPECT_EQ(framesUntilNextShot(), delay - 1) << delay;
  }
}

// One step adds 1 unless the result would reach the delay, which gives 0: with a delay of 37, 35
// becomes 36 and 36 becomes 0. A counter already at 0 stays there.
struct CooldownCase {
  std::int16_t counter, delay, after;
};

class Cooldown : public Ship, public testing::WithParamInterface<CooldownCase> {};

TEST_P(Cooldown, OneStep) {
  game.fireCooldown = GetParam().counter;
  game.fireDelay = GetParam().delay;
  fireCooldownStep();
  EXPECT_EQ(game.fireCooldown, GetParam().after);
}

// A level start lowers the delay by 3; a counter that stood between the new
// and the old delay is ready again at once instead of climbing forever.
INSTANTIATE_TEST_SUITE_P(Cases, Cooldown,
                         testing::Values(CooldownCase{1, 37, 2}, CooldownCase{35, 37, 36}, CooldownCase{36, 37, 0},
                                         CooldownCase{34, 34, 0}, CooldownCase{35, 34, 0}, CooldownCase{36, 34, 0},
                                         CooldownCase{0, 37, 0}),
                         [](const auto& i) {
                           return testsupport::numbered("Counter", i.param.counter) +
                                  testsupport::numbered("Delay", i.param.delay);
                         });

// Shielded cycles needed to take the whole bar, per level.
class Drain : public Ship, public testing::WithParamInterface<int> {};

TEST_P(Drain, OneUnitPerLevelLessOneShieldedCycles) {
  const int level = GetParam();
  game.level = static_cast<std::int16_t>(level);
  game.shieldEnergy = 72;
  game.shieldDrain = 0;
  // The bar has to be on screen first, since the pixel counts at the end look at what the drain
  // steps leave of it.
  drawEnergyBar();
  const int perUnit = level <= 2 ? 1 : level - 1;
  for (int cycle = 1; cycle <= 72 * perUnit; ++cycle) {
    game.shieldActive = 1;
    shieldDrainStep();
    // Integer division gives the units gone so far: at level 5 a unit takes 4 cycles, so after
    // cycle 7 the energy is 72 - 1 = 71.
    EXPECT_EQ(game.shieldEnergy, 72 - cycle / perUnit) << cycle;
  }
  // Only column 241 of the fill is left.
  EXPECT_EQ(countColour(241, 16, 241, 19, 50), 4);
  // Columns 242 to 313 are 72 in number, one for each unit of energy.
  EXPECT_EQ(countColour(242, 16, 313, 19, 50), 0);
}

// The range leaves out its end, so levels 1 to 8 run.
INSTANTIATE_TEST_SUITE_P(Levels, Drain, testing::Range(1, 9),
                         [](const auto& i) { return testsupport::numbered("Level", i.param); });

TEST_F(Ship, NoDrainWithoutTheShield) {
  // Levels 1 and 2 lose a unit every shielded cycle while level 5 counts up to four, so both ways
  // are covered.
  for (std::int16_t level : {1, 2, 5}) {
    game.level = level;
    game.shieldEnergy = 72;
    game.shieldDrain = 0;
    game.shieldActive = 0;
    for (int i = 0; i < 50; ++i) shieldDrainStep();
    EXPECT_EQ(game.shieldEnergy, 72) << level;
    EXPECT_EQ(game.shieldDrain, 0) << level;
  }
}

// At level 5 a unit costs four shielded cycles. Two count, the unshielded one neither adds nor
// resets, the third brings the count to 3, and the fourth takes the unit and starts again from 0.
TEST_F(Ship, DrainCountIsKeptWhenTheShieldIsLetGo) {
  game.level = 5;
  game.shieldActive = 1;
  shieldDrainStep();
  shieldDrainStep();
  game.shieldActive = 0;
  shieldDrainStep();
  game.shieldActive = 1;
  shieldDrainStep();
  EXPECT_EQ(game.shieldDrain, 3);
  EXPECT_EQ(game.shieldEnergy, 72);
  shieldDrainStep();
  EXPECT_EQ(game.shieldEnergy, 71);
  EXPECT_EQ(game.shieldDrain, 0);
}

// The divisor falls by 100 a step from 1200 to 400, nine tones in all; the last three of the
// twelve calls find the sound ended and play nothing.
TEST_F(Ship, ShotSoundPlaysNineRisingTones) {
  game.shotSound = 1200;
  for (int i = 0; i < 12; ++i) shotSoundStep();
  ASSERT_EQ(host.tones.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(host.tones[i].divisor, 1200 - 100 * i);
    EXPECT_EQ(host.tones[i].duration, 10000u);
  }
  EXPECT_EQ(game.shotSound, 0);
}

TEST_F(Ship, NoShotSoundWithSoundOff) {
  game.soundOn = 0;
  game.shotSound = 1200;
  for (int i = 0; i < 3; ++i) shotSoundStep();
  EXPECT_TRUE(host.tones.empty());
  // With the sound off the step leaves the pending value as it was instead of running it down
  // silently.
  EXPECT_EQ(game.shotSound, 1200);
}

TEST_F(Ship, RestoreDrawsThePlainShipOnceAfterTheShield) {
  game.shipX = 100;
  game.shipY = 150;
  game.shipFrame = 1;
  drawImage(100, 150, game.shipImages[1]);
  plainShipRestoreStep();
  EXPECT_EQ(game.shipFrame, 0);
  EXPECT_EQ(game.shipRestored, 1);
  // The shielded picture is 4 columns wider and 2 rows taller than the plain one, so drawing the
  // plain ship over it without a wipe would leave an edge of colour 61.
  EXPECT_EQ(countColour(100, 150, 143, 181, 61), 0);
  EXPECT_EQ(countColour(100, 150, 139, 179, 60), 40 * 30);
  // A held shield keeps the shielded picture.
  game.mouseButtons = 2;
  handleButtons();
  plainShipRestoreStep();
  EXPECT_EQ(game.shipFrame, 1);
}

class Shot : public Ship {
 protected:
  void SetUp() override {
    Ship::SetUp();
    game.rockCount = 6;
    // State -1 is a live rock, so the ones a test does not place could be hit but lie out of
    // reach.
    for (auto& rock : game.rocks) rock = Rock{250, 150, 1, -1, 0, 0};  // far away
    game.shotActive = 1;
    game.shotX = 100;
    game.shotY = 65;
  }
};

TEST_F(Shot, HitsEveryLiveRockItOverlaps) {
  game.rocks[1] = Rock{90, 40, 1, -1, 0, 2};
  game.rocks[3] = Rock{110, 50, -1, -1, 0, 4};
  game.rocks[4] = Rock{100, 45, 0, 2, 1, 0};     // exploding: passed through
  game.rocks[5] = Rock{100, 45, 0, -999, 0, 0};  // retired: passed through
  // A rock is drawn before it moves, so the picture lies one dx behind the record: 90 - 1 = 89 and
  // 110 + 1 = 111. Wiping at the recorded x would leave a column standing.
  drawImage(89, 40, game.rockImages[2]);
  drawImage(111, 50, game.rockImages[4]);
  updateShot();
  EXPECT_EQ(game.shotY, 60);
  EXPECT_EQ(game.rocks[1].state, 0);
  EXPECT_EQ(game.rocks[3].state, 0);
  EXPECT_EQ(game.rocks[4].state, 2);
  EXPECT_EQ(game.rocks[5].state, -999);
  EXPECT_EQ(game.rocks[0].state, -1);
  // Each hit adds 5000, and the nine-digit text shows a tenth of the score: 10000 reads 000001000.
  EXPECT_EQ(game.score, kCounterBias + 10000);
  EXPECT_STREQ(game.scoreText, "000001000");
  EXPECT_EQ(game.shotActive, 0);
  // The popup ends at the rock hit last, and both rocks are wiped where
  // they were drawn, one step back.
  EXPECT_EQ(game.popupActive, 1);
  EXPECT_EQ(game.popupX, 110);
  EXPECT_EQ(game.popupY, 50);
  EXPECT_EQ(countColour(0, 30, 239, 99, 72) + countColour(0, 30, 239, 99, 74), 0);
  EXPECT_EQ(countColour(0, 30, 239, 99, 90), 0);
}

struct FlightEnd {
  std::int16_t x, y;
  bool ends;
};

class ShotFlight : public Shot, public testing::WithParamInterface<FlightEnd> {};

// The shot rises 5 rows before the test. From 6 it reaches 1 and flies on, from 5 it reaches 0 and
// ends. At the panel, x 217 ends on reaching row 30 but not row 31, and x 216 passes.
TEST_P(ShotFlight, EndsAtTheTopOrAtThePanelCorner) {
  game.shotX = GetParam().x;
  game.shotY = GetParam().y;
  updateShot();
  EXPECT_EQ(game.shotActive, GetParam().ends ? 0 : 1);
  EXPECT_EQ(countColour(0, 0, 319, 199, 90), GetParam().ends ? 0 : 19 * 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShotFlight,
                         testing::Values(FlightEnd{100, 6, false}, FlightEnd{100, 5, true}, FlightEnd{100, 3, true},
                                         FlightEnd{216, 35, false}, FlightEnd{217, 35, true},
                                         FlightEnd{217, 36, false}),
                         [](const auto& i) {
                           return testsupport::numbered("X", i.param.x) + testsupport::numbered("Y", i.param.y);
                         });

// The move takes the shot from row 4 to -1, which ends it, but the hit test still runs and finds
// the rock at the top edge.
TEST_F(Shot, EndingShotStillHitsInThatFrame) {
  game.shotY = 4;
  game.rocks[2] = Rock{95, 0, 0, -1, 0, 1};
  updateShot();
  EXPECT_EQ(game.rocks[2].state, 0);
  EXPECT_EQ(game.score, kCounterBias + 5000);
  EXPECT_STREQ(game.scoreText, "000000500");
}

TEST_F(Shot, NewHitWipesTheOldPopupWhereItWasLastDrawn) {
  game.popupActive = 1;
  game.popupX = 40;
  // The recorded row is one above the drawn one, so the wipe has to cover row 80 and not start
  // from 79 as if the text were there.
  game.popupY = 79;  // last drawn at row 80
  drawSmallText("500", 40, 80, 15);
  game.rocks[0] = Rock{100, 40, 0, -1, 0, 0};
  updateShot();
  EXPECT_EQ(countColour(40, 80, 54, 85, 15), 0);
  EXPECT_EQ(game.popupX, 100);
  // The new hit restarts the popup's time in full instead of inheriting what the old one had left.
  EXPECT_EQ(game.popupTimer, 20);
}

}  // namespace
