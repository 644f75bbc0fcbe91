// The program behind `karvosel [MODE] [OPTIONS]`: the command line, then the
// headless run or the window.
#pragma once
#include "host/common/options.h"

namespace host {

using WindowRunner = int (*)(const Options&);

// Returns the exit status: 0 after --help, 2 for a bad command line (the
// reason and the usage on standard error), else the run's own. Without a
// window runner a run that is not headless ends with status 1.
int runProgram(int argc, char** argv, WindowRunner runWindow);

}  // namespace host
