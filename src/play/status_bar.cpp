// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar: reserve lives, level timer, score panel and energy bar.
// Score and timer are counters biased by 1000000000, so their decimal text
// always has ten digits; the display overwrites the leading ones.
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"

void addScore(std::int32_t points) {
  game.score += points * 10;
  pc::ltoa(game.score, game.scoreText, 10);
  game.scoreText[0] = '0';
  game.scoreText[9] = '\0';
  drawScorePanel();
}

void drawScorePanel() {
  drawText(game.scoreText, 242, 5, 30, 4);
  drawBox(240, 3, 314, 13, 20, 0);
}

void drawEnergyBar() {
  drawBox(240, 15, 314, 20, 20, 0);
  drawBox(241, 16, 241 + game.shieldEnergy, 19, 50, 1);
}

void timerTextStep() {
  if (game.timeLeft <= kCounterBias) return;
  game.timeLeft -= 1;
  pc::ltoa(game.timeLeft, game.timeText, 10);
  for (int i = 0; i < 5; ++i) game.timeText[i] = ' ';
}

void statusTextStep() {
  drawText(game.timeText, 100, 5, 46, 4);
  drawText(game.livesText, 0, 0, 46, 4);
}
