// SPDX-License-Identifier: GPL-2.0-or-later
// Sixty stars falling behind the play at three speeds, and the rising "500"
// over a rock that was shot.
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"

void setupStars() {
  for (Star& s : game.stars) {
    s.x = pc::rand() % 320 + 1;
    s.y = pc::rand() % 200 + 1;
    s.speed = pc::rand() % 3 + 1;
  }
}

void popupStep() {
  if (game.popupActive == 0) return;
  // The bottom row of the last drawing is left behind as the text rises.
  drawHLine(game.popupX, game.popupY + 6, game.popupX + 5 * game.popupLength, 0);
  drawSmallText("500", game.popupX, game.popupY, game.popupTimer);
  game.popupTimer -= 1;
  game.popupY -= 1;
  if (game.popupTimer == 3) {
    game.popupY += 1;
    drawSmallText("500", game.popupX, game.popupY, 0);
    game.popupTimer = 20;
    game.popupActive = 0;
  }
}

// Stars remember nothing of what lies under them: they are drawn only on
// black and erased only while their pixel still shows a star colour.
void starStep() {
  for (Star& s : game.stars) {
    const std::int16_t under = getPixel(s.x, s.y);
    if (under >= 1 && under <= 3) putPixel(s.x, s.y, 0);
    s.y += s.speed;
    if (s.y > 199) s.y -= 199;
    if (getPixel(s.x, s.y) == 0) putPixel(s.x, s.y, s.speed);
  }
}

void updateStarfield() {
  popupStep();
  starStep();
}
