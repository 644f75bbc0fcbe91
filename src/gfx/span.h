// SPDX-License-Identifier: GPL-2.0-or-later
// Spans in the 64 KiB display window: offsets are 16-bit and wrap, so every
// access stays inside the window whatever the coordinates.
#pragma once
#include <cstdint>
#include <cstring>

inline std::uint16_t pixelOffset(std::int16_t x, std::int16_t y) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(y) * 320u + static_cast<std::uint16_t>(x));
}

// Fills `count` bytes from `offset`, wrapping at the end of the window.
inline void fillSpan(std::uint8_t* window, std::uint16_t offset, int count, std::uint8_t colour) {
  if (count <= 0) return;
  const int head = count < 65536 - offset ? count : 65536 - offset;
  std::memset(window + offset, colour, static_cast<std::size_t>(head));
  if (head < count) std::memset(window, colour, static_cast<std::size_t>(count - head));
}

// Copies `count` bytes to `offset`, wrapping at the end of the window.
inline void copySpan(std::uint8_t* window, std::uint16_t offset, const std::uint8_t* from, int count) {
  if (count <= 0) return;
  const int head = count < 65536 - offset ? count : 65536 - offset;
  std::memcpy(window + offset, from, static_cast<std::size_t>(head));
  if (head < count) std::memcpy(window, from + head, static_cast<std::size_t>(count - head));
}
