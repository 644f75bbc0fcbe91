// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/picture.h"

#include <optional>

namespace host::web {

const std::vector<Rect>& Picture::take(const pc::Vga& vga, const pc::Mouse* arrowOf) {
  std::optional<CursorSpot> arrow;
  // The driver's x is halved and its y is not: 200, 50 puts the arrow at 100, 50.
  if (arrowOf && arrowOf->visible()) arrow = CursorSpot{arrowOf->x() / 2, arrowOf->y()};
  return picture_.update(vga, arrow);
}

}  // namespace host::web
