// SPDX-License-Identifier: GPL-2.0-or-later
// Which data file the window plays from: --data FILE if given; else
// KARVOSEL.DAT in the working directory, as the game always did; else the
// player's own copy in $XDG_DATA_HOME/karvosel/ (~/.local/share/karvosel/),
// which follows the installed archive so that high scores can be written
// when the game is installed read-only. Finding changes nothing: the copy
// is made or brought up to date only once the game is about to play
// (player_copy.h).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "host/common/options.h"

namespace host::window {

inline constexpr const char* kDataFileName = "KARVOSEL.DAT";

struct DataPlaces {
  std::optional<std::string> option;   // --data
  std::string workingDir = ".";        // where the game's own lookup looks
  std::string xdgDataHome;             // $XDG_DATA_HOME, may be empty
  std::string home;                    // $HOME, may be empty
  std::vector<std::string> installed;  // where the installed archive may be, first first
};

struct DataChoice {
  enum class Source { option, workingDir, userCopy, installed, missing };
  Source source = Source::missing;
  std::string path;       // what the game is given
  std::string userCopy;   // the per-user copy's place, if there is a home
  std::string installed;  // the installed archive the copy follows, if any
  std::string warning;    // why the game plays the installed file itself
};

// The places of this process: its options, environment and installation.
DataPlaces dataPlaces(const Options& options);

// Finds the file. Nothing found gives the game's own name, which it reports
// as missing.
DataChoice chooseDataFile(const DataPlaces& places);

// What the player is told when the installed file plays itself: why no
// copy of their own can be kept in `dir` (empty when there is none).
std::string installedWarning(const std::string& dir, const std::string& why, const std::string& installed);

// The file to look at before the game plays: the installed archive while
// the player's copy follows it (the copy may not be made yet), else the
// file the game is given.
std::string fileToCheck(const DataChoice& choice);

// One line for --help: which file would be used, and why.
std::string describeDataFile(const Options& options);

}  // namespace host::window
