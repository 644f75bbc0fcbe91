// SPDX-License-Identifier: GPL-2.0-or-later
// A call at every retrace of a headless run, after the script: a front end
// that runs headless inside another program (the page) shows the picture
// and lets that program breathe.
#pragma once
#include <functional>

#include "pc/clock.h"

namespace pc {
class Machine;
}

namespace host {

using FrameHook = std::function<void(pc::Machine&, pc::Frame)>;

}  // namespace host
