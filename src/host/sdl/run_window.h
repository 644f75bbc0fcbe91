// SPDX-License-Identifier: GPL-2.0-or-later
// The game in a real window, with the mouse, the keyboard and the speaker.
#pragma once
#include <string>

#include "host/common/options.h"

namespace host {

// Runs the whole program windowed and returns its exit status.
int runWindowed(const Options& options);

// What --help adds for the window: the keys of the window, and which data
// file would be used (found without making anything).
std::string windowHelp(const Options& options);

}  // namespace host
