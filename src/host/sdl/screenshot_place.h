// SPDX-License-Identifier: GPL-2.0-or-later
// Where F12 puts its pictures: the player's pictures folder, as the
// desktop names it, else the game's own folder under the data home. Never
// the working directory, which for a desktop launch is the home folder.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

namespace host::window {

struct ShotPlaces {
  std::string picturesDir;  // $XDG_PICTURES_DIR
  std::string configHome;   // $XDG_CONFIG_HOME, whose user-dirs.dirs names it
  std::string dataHome;     // $XDG_DATA_HOME
  std::string home;         // $HOME
};
ShotPlaces shotPlaces();  // this process's environment

// The folder, made if it was missing; empty when none can be had.
std::filesystem::path screenshotFolder(const ShotPlaces& places);

// karvosel-YYYY-MM-DD-HHMMSS.png, local time, with -N before the
// extension for the N-th of one second.
std::string screenshotName(std::time_t when, int n);

}  // namespace host::window
