// SPDX-License-Identifier: GPL-2.0-or-later
// What the window draws over the scaled picture: the pause label, the
// settings menu. White letters of the BIOS font in a dark box, centred near
// the picture's top. It lives only in the window, never in the display
// memory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::window {

struct Overlay {
  std::vector<std::string> lines;  // none: nothing is drawn
  int lit = -1;                    // the line drawn on a bar, if any
  bool operator==(const Overlay&) const = default;
};

// A character of the overlay: its line and its column, from 0.
struct OverlayCell {
  int line = 0;
  int column = 0;
};

// Draws `overlay` into an area of w x h pixels (`pitch` pixels a row), its
// letters as large as the game's own text at that size where they fit.
void drawOverlay(std::uint32_t* out, int pitch, int w, int h, const Overlay& overlay);

// The character of `overlay` drawn at (x, y) of that area; none outside
// its text.
std::optional<OverlayCell> overlayCellAt(int w, int h, const Overlay& overlay, int x, int y);

}  // namespace host::window
