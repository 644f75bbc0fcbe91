// SPDX-License-Identifier: GPL-2.0-or-later
#include <cstdio>

#include "base/game_end.h"
#include "base/version.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "shell/shell.h"

// Mended: the DOS game ended with status 0 whatever happened, its errors on
// the screen. Errors go to standard error with status 1 here, so that a shell
// or a script can tell a failure from a normal end.
void fatalExit(const char* message, ExitKind kind) {
  setVideoMode(3);
  std::FILE* out = kind == ExitKind::error ? stderr : stdout;
  pc::fprintf(out, "%s\n", message);
  std::fflush(out);
  pc::exitProgram(kind == ExitKind::error ? 1 : 0);
}

std::string thanksForPlaying() { return std::string("Thanks for playing! ") + kProgramVersion; }

void quitGame() { fatalExit(thanksForPlaying().c_str()); }
