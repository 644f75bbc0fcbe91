// SPDX-License-Identifier: GPL-2.0-or-later
// The level flow: the level start with its per-level step, the level cleared
// from inside a rock placement with the fly-out and the planet screen, the
// extra life, the won game, and the loss of the ship.
#include "base/level_flow.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"
#include "support/case_names.h"
#include "support/pc_fixture.h"
#include "support/play_harness.h"

namespace {

using playtest::buttons;
using playtest::cellShows;
using playtest::entryColour;
using playtest::entrySize;
using playtest::pixel;

bool textShows(int x, int y, const char* text, std::uint8_t fg, std::uint8_t bg) {
  for (int i = 0; text[i] != 0; ++i)
    if (!cellShows(x + 8 * i, y, static_cast<std::uint8_t>(text[i]), fg, bg)) return false;
  return true;
}

// A game set up by initGame over the small archive, in the state the new-game
// set-up leaves, with the left button held unless a test says otherwise.
class LevelFlow : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    archive.use();
    initGame();
  }
  void holdLeft() { host.at(0, buttons(1)); }
  // Puts the game where a level L of play stands.
  void playing(std::int16_t level) {
    game.level = level;
    game.levelText[6] = static_cast<char>('0' + level);
    game.rockCount = static_cast<std::int16_t>(5 + level);
    game.fireDelay = static_cast<std::int16_t>(40 - 3 * level);
    game.timeLeft = kCounterBias + 500;
    for (int i = 0; i < game.rockCount; ++i) game.rocks[i].state = -1;
  }
  playtest::TestArchive archive;
};

struct StartCase {
  const char* name;
  std::int16_t shipDied, level, rockCount, fireDelay;
  std::int32_t timeLeft;
  // After the start:
  std::int16_t wantRocks, wantDelay;
  std::int32_t wantTime;
  int shotEntry;  // -1: the shot sprite is left as it was
};

class StartLevel : public LevelFlow, public testing::WithParamInterface<StartCase> {};

TEST_P(StartLevel, AppliesThePerLevelStepOnlyWhenEntered) {
  const StartCase& c = GetParam();
  game.shipDied = c.shipDied;
  game.level = c.level;
  game.levelText[6] = static_cast<char>('0' + c.level);
  game.rockCount = c.rockCount;
  game.fireDelay = c.fireDelay;
  game.timeLeft = c.timeLeft;
  game.shieldEnergy = 3;
  game.retiredRocks = 4;
  playtest::fillSlot(game.shotImage, 5, 5, 90);
  game.shipFrame = 1;  // placed by the shielded image's size: 44 x 32
  game.rocks[7].state = -999;
  game.rocks[19].state = 2;
  const Rock before = game.rocks[3];
  bool boxSeen = false;
  host.watch = [&](pc::Machine&, pc::Frame) { boxSeen = boxSeen || textShows(133, 97, game.levelText, 30, 4); };
  host.at(300, playtest::motion(37, -12));
  host.at(400, buttons(1));
  startLevel();
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(game.rockCount, c.wantRocks);
  EXPECT_EQ(game.fireDelay, c.wantDelay);
  EXPECT_EQ(game.timeLeft, c.wantTime);
  if (c.shotEntry < 0) {
    EXPECT_EQ(game.shotImage.width, 5);
  } else {
    EXPECT_EQ(game.shotImage.width, entrySize(c.shotEntry).width);
    EXPECT_EQ(game.shotImage.pixels[0], entryColour(c.shotEntry));
  }
  EXPECT_EQ(game.shieldEnergy, 72);
  EXPECT_EQ(game.retiredRocks, 0);
  for (const Rock& r : game.rocks) EXPECT_EQ(r.state, -1);
  EXPECT_EQ(game.rocks[3].x, before.x);  // rocks start where they were placed
  EXPECT_EQ(game.rocks[3].y, before.y);
  EXPECT_EQ(game.shipX, 160 - 22);
  EXPECT_EQ(game.shipY, 200 - 32);
  EXPECT_EQ(game.shipFrame, 0);
  EXPECT_EQ(game.shipDied, 0);
  EXPECT_EQ(pixel(138, 168), entryColour(20));
  EXPECT_EQ(pixel(129, 93), 0);   // the box is gone
  EXPECT_EQ(pixel(241, 16), 50);  // energy bar
  EXPECT_EQ(pixel(313, 19), 50);
  EXPECT_EQ(pixel(240, 3), 20);  // score frame
  // The motion made during the wait was read and dropped.
  mouseReadMotion();
  EXPECT_EQ(game.mouseDX, 0);
  EXPECT_EQ(game.mouseDY, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartLevel,
    testing::Values(StartCase{"NewGameLevel1", 0, 1, 5, 40, kCounterBias, 6, 37, kCounterBias + 4200, 12},
                    StartCase{"Level8", 0, 8, 12, 19, kCounterBias, 13, 16, kCounterBias + 33600, 19},
                    StartCase{"RestartKeepsTheLevel", 1, 3, 8, 31, kCounterBias + 77, 8, 31, kCounterBias + 77, -1}),
    testsupport::byName);

// The ship's top row as the screen shows it in column x, or -1.
int shipTop(int x, std::uint8_t colour) {
  for (int y = 0; y < 200; ++y)
    if (pixel(x, y) == colour) return y;
  return -1;
}

class FlyOut : public LevelFlow, public testing::WithParamInterface<int> {};

TEST_P(FlyOut, ClimbsFourPixelsEveryTwoRetraces) {
  holdLeft();
  playing(1);
  game.shipX = 140;
  game.shipY = static_cast<std::int16_t>(GetParam());
  drawImage(game.shipX, game.shipY, game.shipImages[0]);
  std::vector<int> shown;
  bool done = false;
  host.watch = [&](pc::Machine&, pc::Frame) {
    if (done) return;
    const int y = shipTop(150, entryColour(20));
    if (y < 0 && !shown.empty()) done = true;  // the fade that follows
    if (y >= 0 && (shown.empty() || shown.back() != y)) shown.push_back(y);
  };
  levelCleared();
  std::vector<int> want;
  for (int y = GetParam(); y > 0; y -= 4) want.push_back(y);
  EXPECT_EQ(shown, want);
  EXPECT_EQ(game.shipY, 200 - 30);  // placed again by the next level's start
}

INSTANTIATE_TEST_SUITE_P(Heights, FlyOut, testing::Values(150, 100),
                         [](const auto& i) { return testsupport::numbered("From", i.param); });

TEST_F(LevelFlow, LastRetiredRockClearsTheLevelFromInsideItsPlacement) {
  holdLeft();
  playing(1);
  game.rockCount = 2;
  game.timeLeft = kCounterBias;
  for (int i = 0; i < 2; ++i) {
    game.rocks[i].state = 4;  // ending their explosions in this step
    game.rocks[i].tick = 3;
  }
  game.rocks[2].x = 100;
  game.rocks[2].y = 60;
  game.rocks[2].dx = -1;
  bool planetSeen = false;
  const playtest::Size planet = entrySize(4);
  const int px = 160 - planet.width / 2, py = 76 - planet.height / 2;
  host.watch = [&](pc::Machine&, pc::Frame) {
    if (pixel(px, py) == entryColour(4) && pixel(px - 1, py) == entryColour(3) &&
        pixel(px + planet.width, py + planet.height) == entryColour(3))
      planetSeen = planetSeen || textShows(131, 4, "Cronopia", 30, 4);
  };
  updateRocks();
  EXPECT_TRUE(planetSeen);
  EXPECT_EQ(game.level, 2);
  EXPECT_STREQ(game.levelText, "Level 2");
  EXPECT_EQ(game.lives, 5);
  EXPECT_STREQ(game.livesText, "x4");
  EXPECT_EQ(game.rockCount, 3);
  EXPECT_EQ(game.timeLeft, kCounterBias + 8400);
  EXPECT_EQ(game.retiredRocks, 0);
  EXPECT_EQ(game.rocks[0].state, -1);
  EXPECT_EQ(game.rocks[1].state, -1);
  EXPECT_EQ(game.rocks[1].tick, 0);
  // The interrupted pass went on with the new level's third rock.
  EXPECT_EQ(game.rocks[2].x, 99);
  EXPECT_EQ(game.rocks[2].y, 61);
  EXPECT_EQ(pixel(113, 70), entryColour(22 + game.rocks[2].variant));
}

struct LifeCase {
  char digit;
  std::int16_t lives;
  char wantDigit;
  std::int16_t wantLives;
};

class ExtraLife : public LevelFlow, public testing::WithParamInterface<LifeCase> {};

TEST_P(ExtraLife, StopsAtNine) {
  holdLeft();
  playing(2);
  game.livesText[1] = GetParam().digit;
  game.lives = GetParam().lives;
  levelCleared();
  EXPECT_EQ(game.livesText[1], GetParam().wantDigit);
  EXPECT_EQ(game.lives, GetParam().wantLives);
  EXPECT_EQ(game.level, 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtraLife,
                         testing::Values(LifeCase{'3', 4, '4', 5}, LifeCase{'8', 9, '9', 10},
                                         LifeCase{'9', 10, '9', 10}, LifeCase{'0', 1, '1', 2}),
                         [](const auto& i) { return testsupport::numbered("Lives", i.param.lives); });

TEST_F(LevelFlow, PlanetOfLevelEightIsExius) {
  holdLeft();
  playing(7);
  bool seen = false;
  host.watch = [&](pc::Machine&, pc::Frame) { seen = seen || textShows(131, 4, "Exius", 30, 4); };
  levelCleared();
  EXPECT_TRUE(seen);
  EXPECT_EQ(game.pictureImage.width, entrySize(10).width);
  EXPECT_EQ(game.rockCount, 13);
  EXPECT_EQ(game.fireDelay, 16);
}

TEST_F(LevelFlow, ClearingLevelEightWinsTheGame) {
  holdLeft();
  playing(8);
  game.score = kCounterBias + 10 * 25000;
  for (std::uint8_t ch : {'W', 'I', 'N'}) host.at(0, playtest::key(0x11, ch));
  bool winSeen = false;
  host.at(3000, [&](pc::Machine&) { winSeen = textShows(133, 97, "You win!!", 30, 4); });
  host.at(3001, playtest::key(0x39, ' '));
  testing::internal::CaptureStdout();
  const int status = testpc::exitStatusOf([] { levelCleared(); });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "Congratulations!!!! Thanks for playing! Karvosel, v1.01\n");
  // The screen the game ends on, where a window shows it.
  EXPECT_TRUE(machine().vga.inTextMode());
  EXPECT_EQ(testpc::textLine(machine().vga.text(), 0), "Congratulations!!!! Thanks for playing! Karvosel, v1.01");
  EXPECT_EQ(testpc::textLine(machine().vga.text(), 1), "");
  EXPECT_TRUE(winSeen);
  EXPECT_EQ(game.level, 9);
  const std::vector<std::uint8_t> tail = playtest::tailBytes({{"WIN", 50, 'C'}});
  const std::vector<std::uint8_t> file = archive.bytes();
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), file.begin() + rledat::scoreTailOffset(file.size())));
}

class LoseShip : public LevelFlow {
 protected:
  // The rock that reaches the ship in the next rock step.
  void rockOnShip() {
    game.rockCount = 1;
    game.rocks[0] = Rock{game.shipX, game.shipY, 0, -1, 0, 0};
  }
};

TEST_F(LoseShip, ExplodesCostsALifeAndRestartsTheLevel) {
  holdLeft();
  playing(3);
  game.timeLeft = kCounterBias + 1234;
  game.shipX = 100;
  game.shipY = 160;
  bool upper = false, lower = false;
  host.watch = [&](pc::Machine&, pc::Frame) {
    upper = upper || pixel(100, 160) == entryColour(29);
    lower = lower || pixel(100, 182) == entryColour(29);
  };
  rockOnShip();
  updateRocks();
  EXPECT_TRUE(upper);
  EXPECT_TRUE(lower);
  EXPECT_EQ(game.lives, 3);
  EXPECT_STREQ(game.livesText, "x2");
  EXPECT_EQ(game.shipDied, 0);
  EXPECT_EQ(game.level, 3);
  EXPECT_EQ(game.rockCount, 1);
  EXPECT_EQ(game.timeLeft, kCounterBias + 1234);
  EXPECT_EQ(game.shipX, 140);
  // The rock was placed anew and went on with its turn there.
  const Rock& r = game.rocks[0];
  EXPECT_EQ(r.state, -1);
  EXPECT_EQ(pixel(r.x - r.dx + 13, r.y - 1 + 11), entryColour(22 + r.variant));
}

TEST_F(LoseShip, InvulnerableKeepsTheLives) {
  holdLeft();
  playing(1);
  game.invulnerable = 1;
  game.lives = 1;
  game.livesText[1] = '0';
  rockOnShip();
  updateRocks();
  EXPECT_EQ(game.lives, 1);
  EXPECT_STREQ(game.livesText, "x0");
  EXPECT_EQ(game.level, 1);
}

TEST_F(LoseShip, LastLifeGoesThroughTheMenuToANewGame) {
  holdLeft();
  host.at(0, playtest::mouseAt(150, 80));  // over Play
  playing(4);
  game.lives = 1;
  game.livesText[1] = '0';
  game.score = kCounterBias;  // no points: no entry against a table of zeros
  rockOnShip();
  updateRocks();
  EXPECT_EQ(game.level, 1);
  EXPECT_EQ(game.lives, 4);
  EXPECT_STREQ(game.livesText, "x3");
  EXPECT_EQ(game.rockCount, 6);
  EXPECT_EQ(game.fireDelay, 37);
  EXPECT_EQ(game.timeLeft, kCounterBias + 4200);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(game.rocks[j].state, -1) << j;
}

TEST_F(LoseShip, AfterTheTimeIsUpTheRestartClearsTheLevel) {
  holdLeft();
  playing(2);
  game.timeLeft = kCounterBias;
  game.lives = 3;
  game.livesText[1] = '2';
  game.shipX = 100;
  game.shipY = 160;
  loseShip();
  // The placements after the restart retired all seven rocks; the last
  // cleared level 2 and the loop placed level 3's new rock in flight.
  EXPECT_EQ(game.level, 3);
  EXPECT_EQ(game.rockCount, 8);
  EXPECT_EQ(game.timeLeft, kCounterBias + 12600);
  EXPECT_EQ(game.lives, 3);
  EXPECT_STREQ(game.livesText, "x2");
  EXPECT_EQ(game.retiredRocks, 0);
  for (int j = 0; j < 8; ++j) EXPECT_EQ(game.rocks[j].state, -1) << j;
}

}  // namespace
