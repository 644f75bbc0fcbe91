// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel [MODE] [OPTIONS]: the game in a window, or headless on the
// virtual clock.
#include "host/common/program.h"

#ifdef KARVOSEL_HAVE_SDL
#include "host/sdl/run_window.h"
#endif

int main(int argc, char** argv) {
#ifdef KARVOSEL_HAVE_SDL
  return host::runProgram(argc, argv, &host::runWindowed, &host::windowHelp);
#else
  return host::runProgram(argc, argv, nullptr);
#endif
}
