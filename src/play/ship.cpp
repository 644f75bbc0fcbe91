// SPDX-License-Identifier: GPL-2.0-or-later
// The player's ship, its single shot and its shield, and the small steps the
// main loop runs for them every frame.
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "play/play.h"

void moveShip() {
  eraseImage(game.shipX, game.shipY, game.shipImages[game.shipFrame], 0);
  game.shipX += game.mouseDX;
  game.shipY += game.mouseDY;
  if (game.shipX < game.shipMinX) game.shipX = game.shipMinX;
  if (game.shipX > game.shipMaxX) game.shipX = game.shipMaxX;
  if (game.shipY < game.shipMinY) game.shipY = game.shipMinY;
  if (game.shipY > game.shipMaxY) game.shipY = game.shipMaxY;
  drawImage(game.shipX, game.shipY, game.shipImages[game.shipFrame]);
}

// Only the left button alone fires and only the right button alone raises the
// shield; both together do nothing.
void handleButtons() {
  if (game.mouseButtons == 1 && game.shotActive == 0 && game.fireCooldown == 0) {
    // Centred on the image showing now, shielded or not.
    game.shotX = game.shipX + game.shipImages[game.shipFrame].width / 2 - 11;
    game.shotY = game.shipY - 10;
    game.shotActive = 1;
    game.fireCooldown = 1;
    game.shotSound = 1200;
  }
  if (game.mouseButtons == 2 && game.shieldEnergy > 0) {
    game.shieldActive = 1;
    game.shipRestored = 0;
    game.shipFrame = 1;
    drawImage(game.shipX, game.shipY, game.shipImages[1]);
  }
}

namespace {

// Boxes are fixed: the shot is 19 by 10, a rock 26 by 22, both ends included.
bool shotMeets(const Rock& r) {
  return game.shotX + 19 >= r.x && game.shotX <= r.x + 26 && game.shotY + 10 >= r.y && game.shotY <= r.y + 22 &&
         r.state == -1;
}

void hitRock(Rock& r) {
  eraseImage(game.shotX, game.shotY, game.shotImage, 0);
  // A rock is drawn before it moves, so its picture sits one step back.
  eraseImage(r.x - r.dx, r.y, game.rockImages[0], 0);
  game.shotActive = 0;
  if (game.popupActive != 0) drawSmallText("   ", game.popupX, game.popupY + 1, 0);
  game.popupX = r.x;
  game.popupY = r.y;
  game.popupTimer = 20;
  game.popupActive = 1;
  r.state = 0;
  addScore(500);
}

}  // namespace

void updateShot() {
  eraseImage(game.shotX, game.shotY, game.shotImage, 0);
  game.shotY -= 5;
  drawImage(game.shotX, game.shotY, game.shotImage);
  // The top of the screen, or the corner of the score panel, ends the flight;
  // the shot still hits whatever it overlaps in this frame.
  if (game.shotY <= 0 || (game.shotX >= 217 && game.shotY <= 30)) {
    eraseImage(game.shotX, game.shotY, game.shotImage, 0);
    game.shotActive = 0;
  }
  for (std::int16_t i = 0; i < game.rockCount; ++i) {
    if (shotMeets(game.rocks[i])) hitRock(game.rocks[i]);
  }
}

// Runs in the third frame of each cycle.
// Mended: the DOS game tested the counter even with the shield down, so on
// level 1, where the bound is 0, an idle shield lost energy every cycle, down
// past 0. Here the step acts only while the shield is held.
void shieldDrainStep() {
  if (game.shieldActive != 1) return;
  game.shieldDrain += 1;
  if (game.shieldDrain >= game.level - 1) {
    game.shieldEnergy -= 1;
    game.shieldDrain = 0;
    drawVLine(242 + game.shieldEnergy, 16, 20, 0);
  }
}

// Mended: the DOS game reset the counter only when it equalled fireDelay. A
// level start lowers fireDelay, so a counter already past it ran on until it
// overflowed, and the ship never fired again. Here it resets at or past it.
void fireCooldownStep() {
  if (game.fireCooldown <= 0) return;
  game.fireCooldown += 1;
  if (game.fireCooldown >= game.fireDelay) game.fireCooldown = 0;
}

// Nine rising 10 ms tones, one per frame.
void shotSoundStep() {
  if (game.shotSound == 0 || game.soundOn == 0) return;
  playTone(static_cast<std::uint16_t>(game.shotSound), 10000);
  game.shotSound -= 100;
  if (game.shotSound < 400) game.shotSound = 0;
}

void plainShipRestoreStep() {
  if (game.shieldActive != 0 || game.shipRestored != 0) return;
  eraseImage(game.shipX, game.shipY, game.shipImages[game.shipFrame], 0);
  game.shipFrame = 0;
  drawImage(game.shipX, game.shipY, game.shipImages[0]);
  game.shipRestored = 1;
}
