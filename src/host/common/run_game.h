// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the game on a freshly powered-on PC attached to `host`, from the
// game's own entry to its end, and returns the program's exit status.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "host/common/options.h"
#include "pc/host.h"
#include "pc/input_tap.h"

namespace host {

// What every front end calls: the game with the options' demo, if any
// (--record, --playback, --timedemo), set up and finished the same way for
// all. `dataFile` is the data file the front end has chosen; a replay checks
// it against the demo and refuses, with status 2, one that does not fit.
// After a run with a demo the PC is off; `atEnd`, if given, sees it first,
// as the program left it (with or without a demo), once its messages are
// out.
using AtEnd = std::function<void(const pc::Machine&)>;
int runGame(pc::Host& host, const std::string& dataFile, const Options& options, const AtEnd& atEnd = {});

// The game alone. `dataFile` becomes the game's data file name; `mode` its
// argument; `tap`, if given, is set on the PC. The game state is taken as it
// stands (a fresh process has it at its start values; a test may call
// resetGameState() and adjust it first). When a file call of the game's
// failed and the game then ended with an error, its file and reason follow
// the game's message on standard error, through the PC's C library (so on
// its text screen too, as the game's own message). The PC stays on
// afterwards, attached to `host`, so that its last state can be looked at.
int runGame(pc::Host& host, const std::string& dataFile, const std::optional<std::string>& mode,
            pc::InputTap* tap = nullptr);

// The line that names a file and why it failed, to follow a message:
// "PATH: reason".
std::string problemLine(const std::string& path, const std::string& reason);

// Ends the run from inside a call of the PC: the message and a newline on
// standard error, status 1.
[[noreturn]] void endRunWithError(const std::string& message);

}  // namespace host
