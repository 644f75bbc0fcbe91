// SPDX-License-Identifier: GPL-2.0-or-later
#include "play_scene.h"

#include <cstdio>
#include <cstdlib>

#include "base/game_state.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "play/play.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "shell/shell.h"

namespace bench {
namespace {

// The fifth retrace within one frame is the one that ends the program.
constexpr std::uint64_t kMostRetracesAFrame = 4;
constexpr int kLevel = 8;
bool sceneUp = false;
std::uint64_t framesPlayed = 0;

// The right button held (the shield), and the mouse swaying left and right.
void moveTheMouse() {
  pc::Mouse& mouse = pc::machine().mouse;
  mouse.setButton(1, true);
  // The sideways direction turns every 32 frames and the vertical one every 50: frames 0 to 31
  // move by -5, frames 32 to 63 by 5, so the sideways moves cancel out over 64 frames.
  mouse.move((framesPlayed / 32) % 2 ? 5 : -5, (framesPlayed / 50) % 2 ? 1 : -1);
}

// What the held shield and a second hand on the fire button would keep up.
void keepScene() {
  game.shieldEnergy = 72;
  if (game.timeLeft < kCounterBias + 100) game.timeLeft = kCounterBias + game.levelTimeTable[kLevel];
  // A new shot is placed only when the last one has ended, at the middle of the ship's present
  // image and 10 rows above its top.
  if (game.shotActive == 0) {
    game.shotX = static_cast<std::int16_t>(game.shipX + game.shipImages[game.shipFrame].width / 2 - 11);
    game.shotY = static_cast<std::int16_t>(game.shipY - 10);
    game.shotActive = 1;
    game.fireCooldown = 1;
    game.shotSound = 1200;
  }
}

}  // namespace

void FrameHost::retrace(pc::Machine&, pc::Frame) {
  ++retraces;
  // Retraces outside a frame, such as those of the set-up, are not held to the limit: the test of
  // inFrame comes first, so they do not even raise the count.
  if (inFrame && ++sinceFrameStart > kMostRetracesAFrame) pc::exitProgram(9);
}

FrameHost& frameHost() {
  static FrameHost host;
  return host;
}

void setUpPlayScene() {
  if (sceneUp) return;
  pc::powerOn(frameHost());
  resetGameState();
  game.dataFileName = KARVOSEL_DATA_FILE;
  // A data file that cannot be loaded shows up here as the game's own ProgramExit, which is turned
  // into a message and exit status 1.
  try {
    initGame();
    loadImage(game.dataFileName, &game.shotImage, rledat::shotEntry(kLevel));
  } catch (const pc::ProgramExit&) {
    std::fprintf(stderr, "cannot load %s (build the karvosel_data target)\n", KARVOSEL_DATA_FILE);
    std::exit(1);
  }
  game.level = kLevel;
  // Writes a single digit, so kLevel must stay within 0 to 9.
  game.levelText[6] = static_cast<char>('0' + kLevel);
  // For level 8 this makes 13 rocks, and the fire delay below comes to 40 - 24 = 16.
  game.rockCount = static_cast<std::int16_t>(5 + kLevel);
  game.fireDelay = static_cast<std::int16_t>(40 - 3 * kLevel);
  game.timeLeft = kCounterBias + game.levelTimeTable[kLevel];
  for (std::int16_t i = 0; i < game.rockCount; ++i) respawnRock(game.rocks[i], i);
  game.retiredRocks = 0;
  game.shipX = static_cast<std::int16_t>(160 - game.shipImages[0].width / 2);
  // Puts the ship's lowest row on the last row of the screen, 199.
  game.shipY = static_cast<std::int16_t>(200 - game.shipImages[0].height);
  setPalette(game.gamePalette);
  addScore(0);
  drawEnergyBar();
  drawImage(game.shipX, game.shipY, game.shipImages[0]);
  sceneUp = true;
  // Long enough for the rocks to spread and explode and the shot to fly.
  for (int i = 0; i < 500; ++i) playFrame();
}

// The retrace limit covers the main-loop pass alone. The scene is topped up after it, ready for
// the next frame, and framesPlayed goes up last, so the mouse moves by the number of frames
// already finished.
void playFrame() {
  frameHost().frameStarts();
  moveTheMouse();
  mainLoopPass();  // no key is ever waiting
  frameHost().frameEnds();
  keepScene();
  ++framesPlayed;
}

void tearDownPlayScene() {
  if (!sceneUp) return;
  resetGameState();
  pc::powerOff();
  // Lets a later setUpPlayScene build the scene again. framesPlayed is not reset, so the mouse's
  // sway would go on from where it was.
  sceneUp = false;
}

}  // namespace bench
