// SPDX-License-Identifier: GPL-2.0-or-later
// A small label the window draws over the scaled picture, such as
// "PAUSED: P to go on": white letters of the BIOS font in a dark box, centred near the
// picture's top. It lives only in the window, never in the display memory.
#pragma once
#include <cstdint>
#include <string_view>

namespace host::window {

// Draws `text` into an area of w x h pixels (`pitch` pixels a row), its
// letters as large as the game's own text at that size.
void drawBadge(std::uint32_t* out, int pitch, int w, int h, std::string_view text);

}  // namespace host::window
