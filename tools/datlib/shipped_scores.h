// SPDX-License-Identifier: GPL-2.0-or-later
// The high-score table a new data file carries: ten records of three
// initials, the points divided by 500 (signed 32-bit, little-endian) and the
// level mark, best first.
#pragma once
#include <array>
#include <cstdint>

namespace dat {

std::array<std::uint8_t, 80> shippedScores();

}  // namespace dat
