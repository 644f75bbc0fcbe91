// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel [MODE] [OPTIONS]: the game in a window, or headless on the
// virtual clock.
#include "host/common/program.h"
#include "host/headless/headless_host.h"

#ifdef KARVOSEL_HAVE_SDL
#include "host/sdl/run_window.h"
#endif

int main(int argc, char** argv) {
  host::FrontEnds ends;
  ends.headless = &host::runHeadless;
#ifdef KARVOSEL_HAVE_SDL
  ends.window = &host::runWindowed;
  ends.windowHelp = &host::windowHelp;
#endif
  return host::runProgram(argc, argv, ends);
}
