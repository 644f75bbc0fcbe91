// SPDX-License-Identifier: GPL-2.0-or-later
// What SDL does not tell about the desktop the window is on.
#pragma once
#include <SDL.h>

#include <optional>

#include "host/common/pointer_trail.h"

namespace host::window {

// Whether a window manager looks after the window's place and size. On a
// bare X server (a kiosk, a plain X display) nobody acts on a request for
// full screen, though SDL then believes the window covers the screen.
bool hasWindowManager(SDL_Window* window);

// Whether a desktop's own event (SDL_SYSWMEVENT) says the pointer moved. In
// relative mode SDL passes on only a mouse's motion; a pointer moved to a
// place (a tablet, a remote desktop) shows only here.
bool saysPointerMoved(const SDL_Event& e);
// Where the pointer is in the window's pixels, if the desktop says.
std::optional<Place> pointerInWindow(SDL_Window* window);

}  // namespace host::window
