// Placeholders until the play field, the screens and the level flow land.
#include "play/play.h"
#include "screens/screens.h"
#include "shell/shell.h"

// The empty bodies from here down let callers link and leave the game state untouched. The play
// functions under src/play have the same signatures, so linking both defines them twice.
void setupStars() {}
void updateStarfield() {}
void starStep() {}
void popupStep() {}
void moveShip() {}
void handleButtons() {}
void updateShot() {}
void shieldDrainStep() {}
void fireCooldownStep() {}
void shotSoundStep() {}
void plainShipRestoreStep() {}
void respawnRock(Rock&, std::int16_t) {}
void updateRocks() {}
void addScore(std::int32_t) {}
void drawScorePanel() {}
void drawEnergyBar() {}
void timerTextStep() {}
void statusTextStep() {}
void showIntro() {}
void titleMenu() {}
// No file is opened, so score data in memory stays as it was.
void readHighScores(const char*) {}
void writeHighScores(const char*) {}
void insertHighScore(const char*, std::int32_t, char) {}
void enterHighScore(char) {}
void startLevel() {}
void levelCleared() {}
void loseShip() {}
