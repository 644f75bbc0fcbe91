// SPDX-License-Identifier: GPL-2.0-or-later
// How the program ends, for every part of the game: a condition the game
// cannot survive, and the end the player asks for. The shell defines them.
#pragma once
#include <string>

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
