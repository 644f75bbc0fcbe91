// SPDX-License-Identifier: GPL-2.0-or-later
// One pass per frame, paced by the retrace. Frames come in cycles of three:
// rocks step in the first and third, stars and the shield drain in the third.
#include "base/game_end.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "play/play.h"
#include "shell/shell.h"

bool mainLoopPass() {
  if (pollKey() == 1) return false;
  mousePoll();
  mouseReadMotion();
  if (game.mouseDX != 0 || game.mouseDY != 0) moveShip();
  if (game.mouseButtons != 0) handleButtons();
  waitRetrace();
  game.framePhase += 1;
  if (game.framePhase == 3) {
    updateRocks();
    updateStarfield();
    shieldDrainStep();
    game.framePhase = 0;
  }
  if (game.framePhase == 1) updateRocks();
  if (game.shotActive != 0) updateShot();
  if (game.fireCooldown > 0) fireCooldownStep();
  timerTextStep();
  if (game.shotSound != 0 && game.soundOn != 0) shotSoundStep();
  statusTextStep();
  if (game.shieldActive == 0 && game.shipRestored == 0) plainShipRestoreStep();
  game.shieldActive = 0;
  return true;
}

void mainLoop() {
  while (mainLoopPass()) {
  }
  quitGame();
}
