// SPDX-License-Identifier: GPL-2.0-or-later
// The page's gamepads, through the browser's Gamepad API as emscripten's
// html5 functions read it: every pad the browser lays out in its standard
// mapping, taken as one; and what the pads ask of the page around the game
// (web/pad.js and web/page.js): the pad speed the player set, the letter
// picker shown over the canvas, starting, pausing and going on.
#pragma once
#include <string>

#include "host/common/pad_state.h"

namespace host::web {

PadState readPagePads();
// The player's pad speed, kept by the page.
double pagePadSpeed();
// Shows the letter picker's label over the canvas; empty hides it.
void pageShowPicker(const std::string& label);
// Start on a page that waits for the player: starts, or goes on, as the
// page's own button does.
void pagePadStart();
// Pauses the game as the page's P does (Start, a pad pulled out).
void pagePadPause();

}  // namespace host::web
