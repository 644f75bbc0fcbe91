// SPDX-License-Identifier: GPL-2.0-or-later
// The program behind `karvosel [MODE] [OPTIONS]`: the command line, then the
// headless run or the window.
#pragma once
#include <string>

#include "host/common/frame_hook.h"
#include "host/common/options.h"

namespace host {

using WindowRunner = int (*)(const Options&);
using WindowHelp = std::string (*)(const Options&);

// Returns the exit status: 0 after --help, 2 for a bad command line (the
// reason and the usage on standard error), else the run's own. Without a
// window runner a run that is not headless ends with status 1. `windowHelp`,
// if given, adds the window's part to --help; `headlessHook`, if given, goes
// to a headless run's host.
int runProgram(int argc, char** argv, WindowRunner runWindow, WindowHelp windowHelp = nullptr,
               FrameHook headlessHook = {});

}  // namespace host
