// SPDX-License-Identifier: GPL-2.0-or-later
// The program behind `karvosel [MODE] [OPTIONS]`: the command line, then the
// headless run or the window, each front end handed in by the program's main.
#pragma once
#include <string>

#include "host/common/frame_hook.h"
#include "host/common/options.h"

namespace host {

using HeadlessRunner = int (*)(const Options&, FrameHook);
using WindowRunner = int (*)(const Options&);
using WindowHelp = std::string (*)(const Options&);

// The front ends a program has. `headless` runs --headless, --timedemo and
// the game's banner; without a `window` a run that is not headless ends
// with status 1. `windowHelp`, if given, adds the window's part to --help;
// `headlessHook`, if given, goes to a headless run's host.
struct FrontEnds {
  HeadlessRunner headless = nullptr;
  WindowRunner window = nullptr;
  WindowHelp windowHelp = nullptr;
  FrameHook headlessHook;
};

// Returns the exit status: 0 after --help, 2 for a bad command line (the
// reason and the usage on standard error), else the run's own.
int runProgram(int argc, char** argv, const FrontEnds& ends);

}  // namespace host
