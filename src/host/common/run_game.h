// Runs the game on a freshly powered-on PC attached to `host`, from the
// game's own entry to its end, and returns the program's exit status.
#pragma once
#include <string>

#include "host/common/options.h"
#include "pc/host.h"

namespace host {

// `dataFile` becomes the game's data file name; `mode` its argument. The
// game state is taken as it stands (a fresh process has it at its start
// values; a test may call resetGameState() and adjust it first).
int runGame(pc::Host& host, const std::string& dataFile, const std::optional<std::string>& mode);

}  // namespace host
