// SPDX-License-Identifier: GPL-2.0-or-later
// The starfield and the rising "500": set-up from seed 1, the star step's
// colour rules and wrap, and the popup's seventeen drawings.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "support/case_names.h"
#include "support/play_harness.h"

namespace {

using playtest::countColour;
using playtest::pixel;

class Starfield : public testpc::PcTest {};

// A PC powered on afresh draws as after srand(1).
TEST_F(Starfield, SeedOneGivesTheKnownFirstStars) {
  setupStars();
  EXPECT_EQ(game.stars[0].x, 42);
  EXPECT_EQ(game.stars[0].y, 68);
  EXPECT_EQ(game.stars[0].speed, 2);
  EXPECT_EQ(game.stars[1].x, 261);
  EXPECT_EQ(game.stars[1].y, 170);
  EXPECT_EQ(game.stars[1].speed, 2);
  for (const Star& s : game.stars) {
    EXPECT_GE(s.x, 1);
    EXPECT_LE(s.x, 320);
    EXPECT_GE(s.y, 1);
    EXPECT_LE(s.y, 200);
    EXPECT_GE(s.speed, 1);
    EXPECT_LE(s.speed, 3);
  }
  // Exactly three draws a star: the next value is the 181st of the sequence.
  playtest::ReferenceRand ref{1};
  for (int i = 0; i < 180; ++i) ref.next();
  EXPECT_EQ(pc::rand(), ref.next());
}

struct StarCase {
  const char* name;
  Star star;
  std::uint8_t under;   // colour at the old place before the step
  std::uint8_t target;  // colour at the new place before the step
  std::int16_t newY;
  std::uint8_t underAfter;
  std::uint8_t targetAfter;
};

class StarStep : public Starfield, public testing::WithParamInterface<StarCase> {};

TEST_P(StarStep, ErasesOnlyStarColoursAndDrawsOnlyOnBlack) {
  const StarCase& c = GetParam();
  for (Star& s : game.stars) s = Star{0, 10, 1};  // the others fall in column 0, out of the way
  game.stars[0] = c.star;
  const int oldOffset = (c.star.y * 320 + c.star.x) & 0xFFFF;
  const int newOffset = (c.newY * 320 + c.star.x) & 0xFFFF;
  std::uint8_t* vga = pc::machine().vga.memory();
  vga[oldOffset] = c.under;
  vga[newOffset] = c.target;
  starStep();
  EXPECT_EQ(game.stars[0].y, c.newY);
  EXPECT_EQ(vga[oldOffset], c.underAfter);
  EXPECT_EQ(vga[newOffset], c.targetAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, StarStep,
                         testing::Values(StarCase{"OnBlack", {50, 20, 2}, 2, 0, 22, 0, 2},
                                         StarCase{"UnderSpriteStaysHidden", {50, 20, 3}, 3, 77, 23, 0, 77},
                                         StarCase{"SpriteOverOldPlaceIsKept", {50, 20, 1}, 77, 0, 21, 77, 1},
                                         StarCase{"SpriteInStarColourIsCleared", {50, 20, 1}, 3, 0, 21, 0, 1},
                                         StarCase{"WrapsFromRow199ToRow3", {60, 199, 3}, 0, 0, 3, 0, 3},
                                         StarCase{"FromRow200InTheHiddenTail", {60, 200, 2}, 2, 0, 3, 0, 2},
                                         StarCase{"Column320IsNextRowsFirstPixel", {320, 50, 1}, 0, 0, 51, 0, 1}),
                         testsupport::byName);

TEST_F(Starfield, TwoStarsOnOnePixel) {
  for (Star& s : game.stars) s = Star{0, 10, 1};
  game.stars[0] = Star{100, 50, 1};
  game.stars[1] = Star{100, 50, 2};
  pc::machine().vga.memory()[50 * 320 + 100] = 1;
  starStep();
  EXPECT_EQ(pixel(100, 50), 0);
  EXPECT_EQ(pixel(100, 51), 1);
  EXPECT_EQ(pixel(100, 52), 2);
}

TEST_F(Starfield, PopupRisesSeventeenTimesThenVanishes) {
  for (Star& s : game.stars) s = Star{0, 10, 1};
  game.popupActive = 1;
  game.popupX = 100;
  game.popupY = 120;
  game.popupTimer = 20;
  for (int k = 0; k < 17; ++k) {
    updateStarfield();
    const int top = 120 - k;
    const auto colour = static_cast<std::uint8_t>(20 - k);
    if (k < 16) {
      EXPECT_EQ(game.popupActive, 1) << k;
      EXPECT_EQ(game.popupY, top - 1) << k;
      EXPECT_EQ(game.popupTimer, 19 - k) << k;
      // "500" in small cells: the digits' set pixels in this step's colour,
      // and the row under them cleared.
      EXPECT_GT(countColour(100, top, 114, top + 5, colour), 10) << k;
      EXPECT_EQ(countColour(100, top + 6, 115, top + 6, 0), 16) << k;
    }
  }
  EXPECT_EQ(game.popupActive, 0);
  EXPECT_EQ(game.popupTimer, 20);
  EXPECT_EQ(game.popupY, 104);
  EXPECT_EQ(countColour(100, 100, 115, 127, 0), 16 * 28);
}

TEST_F(Starfield, IdlePopupDrawsNothing) {
  for (Star& s : game.stars) s = Star{0, 10, 1};
  game.popupX = 100;
  game.popupY = 120;
  popupStep();
  EXPECT_EQ(countColour(90, 100, 130, 140, 0), 41 * 41);
  EXPECT_EQ(game.popupTimer, 20);
}

}  // namespace
