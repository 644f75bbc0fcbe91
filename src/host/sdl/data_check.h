// SPDX-License-Identifier: GPL-2.0-or-later
// The data file looked at before the window opens, so that a missing or
// damaged one ends the program with its message and no window flashing
// open, and a read-only one is known before a game is played for nothing.
#pragma once
#include <optional>
#include <string>

namespace host::window {

// Why the game could not play from the file: the game's own message, and
// the reason for a second line that names the file.
struct DataProblem {
  std::string message;
  std::string reason;
};

// Every entry the game loads must be readable by the game's own rules:
// the palette, then entries 0 to 33, each found as the game's load finds it
// (rledat_walk.h).
std::optional<DataProblem> checkDataFile(const std::string& path);

// Why the high-score table could not be written into the file, or nothing
// when it can (the file is opened for update and left as it was).
std::optional<std::string> unwritableReason(const std::string& path);

// At start: prints the game's message and the second line (problemLine in
// host/common/run_game.h) for a file the game cannot play from (false), or
// one warning for a file it cannot write the high scores into, if
// `checkWrite` (and the game plays).
bool reportDataFile(const std::string& path, bool checkWrite);

}  // namespace host::window
