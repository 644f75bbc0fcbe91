// SPDX-License-Identifier: GPL-2.0-or-later
// The title menu's items, named by the palette index their label is painted in.
#pragma once
#include <cstdint>

inline constexpr std::int16_t kNoItem = 0;
inline constexpr std::int16_t kPlayItem = 241;
inline constexpr std::int16_t kHighScoresItem = 242;
inline constexpr std::int16_t kQuitItem = 243;
inline constexpr std::int16_t kInfoItem = 244;

// The item under the mouse (mouseX already halved), or kNoItem.
std::int16_t hotMenuItem(std::int16_t x, std::int16_t y);
