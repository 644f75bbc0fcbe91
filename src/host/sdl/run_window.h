// The game in a real window, with the mouse, the keyboard and the speaker.
#pragma once
#include "host/common/options.h"

namespace host {

// Runs the whole program windowed and returns its exit status.
int runWindowed(const Options& options);

}  // namespace host
