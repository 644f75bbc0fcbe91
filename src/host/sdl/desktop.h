// SPDX-License-Identifier: GPL-2.0-or-later
// What SDL does not tell about the desktop the window is on.
#pragma once
#include <SDL.h>

namespace host::window {

// Whether a window manager looks after the window's place and size. On a
// bare X server (a kiosk, a plain X display) nobody acts on a request for
// full screen, though SDL then believes the window covers the screen.
bool hasWindowManager(SDL_Window* window);

}  // namespace host::window
