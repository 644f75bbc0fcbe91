// The state of a run that a demo checks its replay against: the game's
// variables, the display window, the colour table and the video mode.
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace host {

std::uint64_t stateHash(const pc::Machine& pc);

}  // namespace host
