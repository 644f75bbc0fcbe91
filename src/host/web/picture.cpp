// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/web/picture.h"

#include "host/common/cursor_arrow.h"

namespace host::web {

const std::uint8_t* Picture::take(const pc::Vga& vga, const pc::Mouse* arrowOf) {
  vga.toRgb(rgb_.data());
  if (arrowOf && arrowOf->visible()) drawArrow(rgb_.data(), arrowOf->x() / 2, arrowOf->y());
  for (std::size_t i = 0; i < rgb_.size(); ++i) {
    const std::uint32_t c = rgb_[i];
    rgba_[4 * i] = static_cast<std::uint8_t>(c >> 16);
    rgba_[4 * i + 1] = static_cast<std::uint8_t>(c >> 8);
    rgba_[4 * i + 2] = static_cast<std::uint8_t>(c);
    rgba_[4 * i + 3] = 255;
  }
  return rgba_.data();
}

}  // namespace host::web
