// SPDX-License-Identifier: GPL-2.0-or-later
// Every variable of the game, in one instance, `game`, read and written by
// name by every routine. Start values are those the program loads with.
#pragma once
#include <cstdint>

struct Rock {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dx = 0;
  std::int16_t state = 0;  // -1 in flight, 0..4 exploding, -999 retired
  std::int16_t tick = 0;
  std::int16_t variant = 0;
};

struct Star {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t speed = 0;  // also the colour it is drawn in
};

struct Image {
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t loaded = 0;
  std::uint8_t* pixels = nullptr;
};

// Colour table entries 0 to 254; entry 255 belongs to no palette.
struct Palette {
  std::uint8_t red[255] = {};
  std::uint8_t green[255] = {};
  std::uint8_t blue[255] = {};
};

struct HighScoreTable {
  char initials[10][4] = {};
  std::int32_t points[10] = {};
  char levelMarks[10] = {};
};

inline constexpr std::int32_t kCounterBias = 1000000000;

struct GameState {
  const std::uint8_t* romFont = nullptr;  // set at power-on to the ROM table
  std::uint8_t* vgaMemory = nullptr;      // set at power-on to A000:0000
  std::uint8_t* backBuffer = nullptr;
  std::int16_t rockCount = 5;
  std::int16_t shipX = 140;
  std::int16_t shipY = 150;
  std::int16_t shotX = 0;
  std::int16_t shotY = 0;
  std::int16_t shotActive = 0;
  std::int16_t popupX = 0;
  std::int16_t popupY = 0;
  std::int16_t popupLength = 3;
  std::int16_t popupTimer = 20;
  std::int16_t popupActive = 0;
  std::int16_t framePhase = 0;
  std::int32_t score = kCounterBias;
  std::int16_t shipMinX = 0;
  std::int16_t shipMaxX = 280;
  std::int16_t shipMinY = 100;
  std::int16_t shipMaxY = 150;
  char levelText[10] = "Level 1";  // index 6: the level digit
  std::int32_t timeLeft = kCounterBias;
  const char* dataFileName = "KARVOSEL.DAT";
  std::int32_t levelTimeTable[9] = {0, 4200, 8400, 12600, 16800, 21000, 25200, 29400, 33600};
  std::int16_t level = 1;
  std::int16_t lives = 4;
  std::int16_t soundOn = 1;
  char livesText[3] = "x3";  // index 1: the reserve-lives digit
  std::int16_t retiredRocks = 0;
  std::int16_t invulnerable = 0;
  std::int16_t fireCooldown = 0;
  std::int16_t shipFrame = 0;
  std::int16_t shipDied = 0;
  std::int16_t shieldEnergy = 72;
  std::int16_t shieldActive = 0;
  std::int16_t shipRestored = 0;
  std::int16_t shieldDrain = 0;
  std::int16_t fireDelay = 40;
  char planetNames[9][9] = {"", "Cronopia", "Mermore", "Blasteel", "Luna", "Ophius", "Tenopia", "Exius", "Scuur"};
  std::int16_t shotSound = 0;

  // Declared without a start value.
  std::int16_t mouseButtons = 0;
  std::int16_t mouseX = 0;
  std::int16_t mouseY = 0;
  std::int16_t mouseDX = 0;
  std::int16_t mouseDY = 0;
  char* scoreText = nullptr;  // 11 bytes, set before the game's main
  char* timeText = nullptr;   // 11 bytes, set before the game's main
  std::uint8_t dacRead[3] = {};
  std::uint8_t* surface = nullptr;
  HighScoreTable highScores;
  Rock rocks[20];
  Star stars[60];
  Image rockImages[5];
  Image shipImages[2];
  Palette gamePalette;
  Image explosionImages[5];
  Image backdropImage;
  Image shotImage;
  Image pictureImage;
};

extern GameState game;
