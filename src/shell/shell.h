// SPDX-License-Identifier: GPL-2.0-or-later
// The game shell: static initialisation, the option test, set-up, the main
// loop, the level flow and the end of the program.
#pragma once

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

// Level flow; the two screens the rock step enters are in base/level_flow.h.
void startLevel();

// Puts every variable back to its start value and runs the static
// initialisation again (the surface and the two text buffers). The pixel
// memory of loaded slots is released first. For a fresh run in one process.
void resetGameState();
