// SPDX-License-Identifier: GPL-2.0-or-later
// Which data file the window plays from: --data FILE if given; else
// KARVOSEL.DAT in the working directory, as the game always did; else a
// per-user copy in $XDG_DATA_HOME/karvosel/ (~/.local/share/karvosel/),
// made from the installed archive on first run so that high scores can be
// written when the game is installed read-only.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/common/options.h"

namespace host::window {

inline constexpr const char* kDataFileName = "KARVOSEL.DAT";

struct DataPlaces {
  std::optional<std::string> option;    // --data
  std::string workingDir = ".";         // where the game's own lookup looks
  std::string xdgDataHome;              // $XDG_DATA_HOME, may be empty
  std::string home;                     // $HOME, may be empty
  std::vector<std::string> installed;   // where the installed archive may be
};

struct DataChoice {
  enum class Source { option, workingDir, userCopy, installed, missing };
  Source source = Source::missing;
  std::string path;      // what the game is given
  std::string userCopy;  // the per-user copy's place, if there is a home
  bool copied = false;   // the per-user copy was made just now
  std::string warning;   // why the per-user copy could not be made
};

// The places of this process: its options, environment and installation.
DataPlaces dataPlaces(const Options& options);

// Finds the file; makes the per-user copy if `makeCopy` and it is due.
// Nothing found gives the game's own name, which it reports as missing.
DataChoice chooseDataFile(const DataPlaces& places, bool makeCopy);

// One line for --help: which file would be used, and why.
std::string describeDataFile(const Options& options);

}  // namespace host::window
