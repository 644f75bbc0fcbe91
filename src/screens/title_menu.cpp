// SPDX-License-Identifier: GPL-2.0-or-later
// The title menu: the new-game set-up, the title over the moving stars, and
// its four items. Each item label is painted in a palette index of its own
// (241 to 244), and lighting an item rewrites that DAC entry.
#include "base/game_end.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/local_slot.h"
#include "screens/menu_items.h"
#include "screens/screens.h"

// The buttons are told apart by their rows alone.
static_assert(kHighScoresSpot.left == kPlaySpot.left && kQuitSpot.left == kPlaySpot.left &&
              kHighScoresSpot.right == kPlaySpot.right && kQuitSpot.right == kPlaySpot.right);

std::int16_t hotMenuItem(std::int16_t x, std::int16_t y) {
  if (x < kMenuLeft || x > kMenuRight) return kNoItem;
  if (x >= kPlaySpot.left && x <= kPlaySpot.right) {
    if (y >= kPlaySpot.top && y <= kPlaySpot.bottom) return kPlayItem;
    if (y >= kHighScoresSpot.top && y <= kHighScoresSpot.bottom) return kHighScoresItem;
    if (y >= kQuitSpot.top && y <= kQuitSpot.bottom) return kQuitItem;
    return kNoItem;
  }
  if (y >= kInfoSpot.top && y <= kInfoSpot.bottom) return kInfoItem;
  return kNoItem;
}

namespace {

// The values a new game starts from; the level start adds its own.
void resetGameValues() {
  game.score = kCounterBias;
  addScore(0);
  game.lives = 4;
  game.livesText[1] = '3';
  game.level = 1;
  game.levelText[6] = static_cast<char>('0' + game.level);
  game.rockCount = 5;
  game.timeLeft = kCounterBias;
  game.fireDelay = 40;
  loadImage(game.dataFileName, &game.shotImage, rledat::shotEntry(1));
  game.shipDied = 0;
}

void showTitle() {
  clearSurface(0);
  drawImage(kTitleLeft, kTitleTop, game.pictureImage);
}

void showHighScoreList(Image listBackground) {
  mouseHide();
  fadeOut();
  clearSurface(0);
  drawImage(0, 0, listBackground);
  readHighScores(game.dataFileName);
  drawHighScoreRows();
  fadeIn(game.gamePalette);
  waitForClick();
  fadeOut();
  showTitle();
  fadeIn(game.gamePalette);
  mouseShow();
}

void showInfoPage() {
  mouseHide();
  fadeOut();
  drawImage(0, 0, game.backdropImage);
  fadeIn(game.gamePalette);
  waitForClick();
  fadeOut();
  showTitle();
  mouseShow();
  fadeIn(game.gamePalette);
}

void lightItem(std::int16_t hot) {
  for (std::int16_t item = kPlayItem; item <= kInfoItem; ++item) setColor(0, 204, 204, item);
  if (hot != kNoItem) setColor(0, 255, 255, hot);
}

}  // namespace

void titleMenu() {
  LocalSlot listBackground;  // released as the menu returns
  loadImage(game.dataFileName, &listBackground.image, rledat::kScoreListEntry);
  resetGameValues();
  clearSurface(0);
  for (std::int16_t i = 0; i <= 255; ++i) setColor(0, 0, 0, i);
  loadImage(game.dataFileName, &game.pictureImage, rledat::kTitleEntry);
  loadImage(game.dataFileName, &game.backdropImage, rledat::kInfoPageEntry);
  drawImage(kTitleLeft, kTitleTop, game.pictureImage);
  fadeIn(game.gamePalette);
  mouseSetRange(80, 50, 230, 135);
  mouseShow();
  setPalette(game.gamePalette);

  bool done = false;
  while (!done) {
    starStep();
    waitRetraces(4);
    mousePoll();
    const std::int16_t hot = hotMenuItem(game.mouseX, game.mouseY);
    lightItem(hot);
    // A held button is enough: no fresh press is needed.
    if (game.mouseButtons != 1) continue;
    switch (hot) {
      case kPlayItem: done = true; break;
      case kHighScoresItem: showHighScoreList(listBackground.image); break;
      case kQuitItem: fadeOut(); quitGame();
      case kInfoItem: showInfoPage(); break;
      default: break;
    }
  }

  loadImage(game.dataFileName, &game.backdropImage, rledat::kBackdropEntry);
  mouseHide();
  mouseSetRange(0, 0, 320, 200);
}

// The list screen's ten rows: initials, points and level mark.
void drawHighScoreRows() {
  for (int i = 0; i < 10; ++i) {
    const std::int16_t y = static_cast<std::int16_t>(45 + 9 * i);
    drawText(game.highScores.initials[i], 68, y, 0, 186);
    char points[12];  // a sign, ten digits and the terminator
    pc::ltoa(game.highScores.points[i], points, 10);
    drawText(points, 137, y, 0, 186);
    drawChar(static_cast<std::uint8_t>(game.highScores.levelMarks[i]), 241, y, 0, 186);
  }
}
