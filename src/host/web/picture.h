// SPDX-License-Identifier: GPL-2.0-or-later
// The display as the page shows it: the visible window through the colour
// table, as RGBA bytes.
#pragma once
#include <array>
#include <cstdint>

#include "pc/mouse.h"
#include "pc/vga.h"

namespace host::web {

class Picture {
 public:
  static constexpr std::size_t kBytes = 320 * 200 * 4;
  // The display; with the driver's arrow over it if `arrowOf` is given and
  // its cursor is shown.
  const std::uint8_t* take(const pc::Vga& vga, const pc::Mouse* arrowOf);

 private:
  std::array<std::uint32_t, 64000> rgb_{};
  std::array<std::uint8_t, kBytes> rgba_{};
};

}  // namespace host::web
