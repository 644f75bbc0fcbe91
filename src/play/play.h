// SPDX-License-Identifier: GPL-2.0-or-later
// The play field: stars and the score popup, ship, shot and shield, rocks,
// score, level timer and status bar.
#pragma once
#include <cstdint>

#include "base/game_state.h"

// Stars and popup.
void setupStars();
void updateStarfield();
void starStep();
void popupStep();

// Ship, shot and shield, and the main loop's inline steps.
void moveShip();
void handleButtons();
void updateShot();
void shieldDrainStep();
void fireCooldownStep();
void shotSoundStep();
void plainShipRestoreStep();

// Rocks.
void respawnRock(Rock& rock, std::int16_t index);
void updateRocks();

// Score, timer and status bar.
void addScore(std::int32_t points);
void drawScorePanel();
void drawEnergyBar();
void timerTextStep();
void statusTextStep();
