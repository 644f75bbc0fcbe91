// SPDX-License-Identifier: GPL-2.0-or-later
// The display as the page shows it: the visible window through the colour
// table, as RGBA bytes, with the mouse driver's arrow over it, made again
// only where something changed since the last retrace.
#pragma once
#include <cstdint>
#include <vector>

#include "host/common/rgba_picture.h"
#include "pc/mouse.h"
#include "pc/vga.h"

namespace host::web {

class Picture {
 public:
  // Brings the picture up to date with the display, with the driver's
  // arrow over it if `arrowOf` is given and its cursor is shown; returns
  // the rectangles that changed (none if nothing did).
  const std::vector<Rect>& take(const pc::Vga& vga, const pc::Mouse* arrowOf);
  const std::uint8_t* rgba() const { return picture_.rgba(); }

 private:
  RgbaPicture picture_;
};

}  // namespace host::web
