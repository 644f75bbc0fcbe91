// SPDX-License-Identifier: GPL-2.0-or-later
// The program's start: static initialisation, the option test, the one-time
// set-up and the way into the first level.
#include <cstring>
#include <string>

#include "base/game_end.h"
#include "base/version.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "res/res.h"
#include "res/rledat_layout.h"
#include "screens/screens.h"
#include "shell/shell.h"

namespace {
// The two text buffers of the score and the timer: ten digits and the end.
char scoreBuffer[11];
char timeBuffer[11];

[[noreturn]] void dosMain(int argc, char** argv) {
  if (argc > 1) {
    const char option = argv[1][0];
    if (option == 'd') game.invulnerable = 1;
    if (option == 's') game.soundOn = 0;
    if (option == 'v') fatalExit((std::string(kProgramVersion) + " by Ostrevane's Pellion").c_str());
  }
  initGame();
  showIntro();
  titleMenu();
  startLevel();
  addScore(0);
  drawScorePanel();
  drawEnergyBar();
  mainLoop();
}
}  // namespace

void allocTextBuffers() {
  std::memset(scoreBuffer, 0, sizeof scoreBuffer);
  std::memset(timeBuffer, 0, sizeof timeBuffer);
  game.scoreText = scoreBuffer;
  game.timeText = timeBuffer;
}

void runStaticInitialisation() {
  // What the loader gives the program: the ROM font and the display window.
  game.romFont = pc::romFontTable();
  game.vgaMemory = pc::vgaWindow();
  useScreenSurface();
  allocTextBuffers();
}

void gameMain(int argc, char** argv) {
  runStaticInitialisation();
  try {
    dosMain(argc, argv);
  } catch (const pc::QuitRequest&) {
    // Port: DOS had no window to close; closing one ends the game as the
    // menu's Quit does, wherever the game was.
    quitGame();
  }
}

void initGame() {
  setVideoMode(0x13);
  pc::srand(1);
  setupStars();
  for (std::int16_t i = 0; i < 20; ++i) {
    respawnRock(game.rocks[i], i);
    game.retiredRocks -= 1;
    game.rocks[i].tick = 0;
  }
  loadPalette(game.dataFileName, &game.gamePalette);
  loadImage(game.dataFileName, &game.shipImages[0], rledat::kShipEntry);
  loadImage(game.dataFileName, &game.shipImages[1], rledat::kShieldedShipEntry);
  for (std::int16_t i = 0; i < 5; ++i) loadImage(game.dataFileName, &game.rockImages[i], rledat::rockEntry(i));
  for (std::int16_t i = 0; i < 5; ++i)
    loadImage(game.dataFileName, &game.explosionImages[i], rledat::explosionEntry(i));
  loadImage(game.dataFileName, &game.backdropImage, rledat::kBackdropEntry);
  mouseSetSensitivity(20, 20, 64);
  game.shipMinX = 0;
  game.shipMaxX = static_cast<std::int16_t>(320 - game.shipImages[0].width);
  game.shipMinY = 100;
  game.shipMaxY = static_cast<std::int16_t>(200 - game.shipImages[0].height);
  clearSurface(0);
}
