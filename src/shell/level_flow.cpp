// SPDX-License-Identifier: GPL-2.0-or-later
// How a level begins, how it ends when its last rock has retired, and the
// loss of the ship. All three run as screens of their own from inside a
// frame and return into it.
#include "base/level_flow.h"

#include "base/game_end.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "play/play.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {

// The ship climbs 4 pixels every two retraces, shown and erased each time.
void flyOut() {
  const Image ship = game.shipImages[game.shipFrame];
  for (std::int16_t y = game.shipY; y > 0; y -= 4) {
    drawImage(game.shipX, y, ship);
    waitRetraces(2);
    eraseImage(game.shipX, y, ship, 0);
  }
}

[[noreturn]] void gameWon() {
  enterHighScore('C');
  drawTextBox(129, 93, "You win!!", 9);
  fadeIn(game.gamePalette);
  readKey();
  fadeOut();
  fatalExit(("Congratulations!!!! " + thanksForPlaying()).c_str());
}

void showPlanet() {
  loadImage(game.dataFileName, &game.pictureImage, rledat::planetEntry(game.level));
  drawImage(0, 0, game.backdropImage);
  const Image& planet = game.pictureImage;
  drawImage(160 - planet.width / 2, 76 - planet.height / 2, planet);
  drawTextBox(127, 0, game.planetNames[game.level - 1], 8);  // slot 0 is level 1's
  fadeIn(game.gamePalette);
  waitForClick();
}

}  // namespace

void startLevel() {
  fadeOut();
  clearSurface(0);
  drawTextBox(129, 93, game.levelText, 7);
  fadeIn(game.gamePalette);
  waitForClick();
  drawBox(129, 93, 191, 107, 0, 1);
  for (Rock& r : game.rocks) r.state = -1;
  // A level restarted after a lost ship keeps its rocks, delay, shot and time.
  if (game.shipDied == 0) {
    game.rockCount += 1;
    loadImage(game.dataFileName, &game.shotImage, rledat::shotEntry(game.level));
    game.fireDelay -= 3;
    game.timeLeft = kCounterBias + game.levelTimeTable[game.level];
  }
  game.shieldEnergy = 72;
  clearSurface(0);
  drawScorePanel();
  drawEnergyBar();
  game.retiredRocks = 0;
  const Image& ship = game.shipImages[game.shipFrame];
  game.shipX = 160 - ship.width / 2;
  game.shipY = 200 - ship.height;
  game.shipFrame = 0;
  drawImage(game.shipX, game.shipY, game.shipImages[0]);
  game.shipDied = 0;
  // Motion made while the screen waited for the click is dropped.
  mousePoll();
  mouseReadMotion();
}

void levelCleared() {
  waitRetraces(5);
  flyOut();
  fadeOut();
  game.level += 1;
  game.levelText[6] = static_cast<char>('0' + game.level);
  if (game.livesText[1] < '9') {
    game.lives += 1;
    game.livesText[1] += 1;
  }
  if (game.level == 9) gameWon();
  showPlanet();
  startLevel();
}

void loseShip() {
  waitRetrace();
  for (const Image& blast : game.explosionImages) {
    drawImage(game.shipX, game.shipY, blast);
    drawImage(game.shipX, game.shipY + 22, blast);
    waitRetraces(5);
  }
  fadeOut();
  game.shipDied = 1;
  if (game.invulnerable != 1) {
    game.lives -= 1;
    game.livesText[1] -= 1;
  }
  if (game.lives == 0) {
    enterHighScore(game.levelText[6]);
    titleMenu();
  }
  startLevel();
  // rockCount is read afresh: a level cleared from inside a placement
  // raises it, and its new rock is placed too.
  for (std::int16_t j = 0; j < game.rockCount; ++j) respawnRock(game.rocks[j], j);
}
