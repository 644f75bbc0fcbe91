// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar: the biased score and timer texts, the score panel, the
// energy bar and the two texts drawn every frame.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/gfx.h"
#include "play/play.h"
#include "support/case_names.h"
#include "support/play_harness.h"

namespace {

using playtest::cellShows;
using playtest::countColour;
using playtest::pixel;

// Drives the status bar one step at a time and checks both the texts left in game and the pixels
// drawn from them. The tests set the counters in game directly, then call the step. Score and time
// are stored with kCounterBias added, so a stored kCounterBias means zero.
class Status : public testpc::PcTest {};

// Above the bias the stored score counts ten to a point: kCounterBias + 5000 is 500 points, so
// adding 500 must show 000001000.
struct ScoreCase {
  std::int32_t start;
  std::int32_t points;
  const char* text;
};

class Score : public Status, public testing::WithParamInterface<ScoreCase> {};

TEST_P(Score, TextIsThePointsInNineDigits) {
  game.score = GetParam().start;
  addScore(GetParam().points);
  EXPECT_STREQ(game.scoreText, GetParam().text);
  for (int i = 0; i < 9; ++i)
    EXPECT_TRUE(cellShows(242 + 8 * i, 5, static_cast<std::uint8_t>(GetParam().text[i]), 30, 4));
  EXPECT_EQ(countColour(240, 3, 314, 3, 20), 75);
  EXPECT_EQ(countColour(240, 13, 314, 13, 20), 75);
  EXPECT_EQ(pixel(240, 8), 20);
  EXPECT_EQ(pixel(314, 8), 20);
}

INSTANTIATE_TEST_SUITE_P(Cases, Score,
                         testing::Values(ScoreCase{kCounterBias, 0, "000000000"},
                                         ScoreCase{kCounterBias, 500, "000000500"},
                                         ScoreCase{kCounterBias + 5000, 500, "000001000"},
                                         ScoreCase{kCounterBias + 10 * 12345500, 500, "012346000"}),
                         [](const auto& i) { return std::string("Shows") + i.param.text; });

TEST_F(Status, TimerCountsDownToZeroAndStays) {
  game.timeLeft = kCounterBias + 4200;
  timerTextStep();
  EXPECT_STREQ(game.timeText, "     04199");
  // Counts from 1 because one step was taken above; 4200 steps in all end exactly on kCounterBias.
  for (int i = 1; i < 4200; ++i) timerTextStep();
  EXPECT_EQ(game.timeLeft, kCounterBias);
  EXPECT_STREQ(game.timeText, "     00000");
  timerTextStep();
  EXPECT_EQ(game.timeLeft, kCounterBias);
  EXPECT_STREQ(game.timeText, "     00000");
}

TEST_F(Status, TimeUpLeavesTheTextAsItWas) {
  game.timeLeft = kCounterBias;
  std::strcpy(game.timeText, "     00123");
  timerTextStep();
  EXPECT_STREQ(game.timeText, "     00123");
}

TEST_F(Status, TextsOfEveryFrame) {
  game.timeLeft = kCounterBias + 77;
  timerTextStep();
  std::strcpy(game.livesText, "x7");
  statusTextStep();
  EXPECT_TRUE(cellShows(100, 5, ' ', 46, 4));
  // Characters stand 8 pixels apart from x = 100, so characters 5, 8 and 9 of the text for 76 lie
  // at 140, 164 and 172.
  EXPECT_TRUE(cellShows(140, 5, '0', 46, 4));
  EXPECT_TRUE(cellShows(164, 5, '7', 46, 4));
  EXPECT_TRUE(cellShows(172, 5, '6', 46, 4));
  EXPECT_TRUE(cellShows(0, 0, 'x', 46, 4));
  EXPECT_TRUE(cellShows(8, 0, '7', 46, 4));
}

TEST_F(Status, EnergyBarKeepsOneColumnAtZero) {
  for (std::int16_t energy : {72, 0}) {
    game.shieldEnergy = energy;
    // Redrawn on each pass so that columns from the bar of 72 are not counted again at 0.
    drawBox(241, 16, 313, 19, 0, 1);
    drawEnergyBar();
    // The bar is four rows of energy + 1 columns: 72 gives 73 columns, 241 to 313, or 292 pixels,
    // and 0 still gives 4.
    EXPECT_EQ(countColour(241, 16, 313, 19, 50), 4 * (energy + 1)) << energy;
    EXPECT_EQ(countColour(240, 15, 314, 15, 20), 75);
    EXPECT_EQ(countColour(240, 20, 314, 20, 20), 75);
  }
}

}  // namespace
