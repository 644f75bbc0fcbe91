// SPDX-License-Identifier: GPL-2.0-or-later
// The game shell: static initialisation, the option test, set-up, the main
// loop, the level flow and the end of the program.
#pragma once
#include <string>

// The game's entry: `args` are the program's arguments, of which the first,
// if any, is the mode. Never returns; every end goes through fatalExit.
[[noreturn]] void gameMain(int argc, char** argv);

// Static initialisation, run first of all: the ROM font and the display
// window as the loader gives them, the surface, and the two text buffers.
void runStaticInitialisation();
void allocTextBuffers();

void initGame();
[[noreturn]] void mainLoop();
// One pass of the main loop, one frame; false when Esc ends the loop.
bool mainLoopPass();

// Text mode, the message with a newline, and the end of the program. Normal
// ends print to standard output with status 0, errors to standard error
// with status 1.
enum class ExitKind { normal, error };
[[noreturn]] void fatalExit(const char* message, ExitKind kind = ExitKind::normal);

// "Thanks for playing!" and the version.
std::string thanksForPlaying();
// The end the player asks for: the menu's Quit, Esc in play, or a quit from
// outside the game (a window closed, a script's quit), which reaches the
// game's entry as the PC's quit request.
[[noreturn]] void quitGame();

// Level flow.
void startLevel();
void levelCleared();
void loseShip();  // run from the rock step when a rock reaches the bare ship
