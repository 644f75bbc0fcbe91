// SPDX-License-Identifier: GPL-2.0-or-later
// The title menu's items, named by the palette index their label is painted
// in, and where each reads the mouse. The art builder paints the labels
// over these spots and the tests read them from here.
#pragma once
#include <cstdint>

inline constexpr std::int16_t kNoItem = 0;
inline constexpr std::int16_t kPlayItem = 241;
inline constexpr std::int16_t kHighScoresItem = 242;
inline constexpr std::int16_t kQuitItem = 243;
inline constexpr std::int16_t kInfoItem = 244;

// Where the title picture (entry 1) goes on the screen.
inline constexpr std::int16_t kTitleLeft = 80;
inline constexpr std::int16_t kTitleTop = 50;

// A spot in mouseX (already halved) and mouseY, every bound inclusive.
struct MenuSpot {
  std::int16_t left, top, right, bottom;
};

// The three buttons, one above the other in the same columns, and the info
// icon right of them.
inline constexpr MenuSpot kPlaySpot{93, 76, 226, 89};
inline constexpr MenuSpot kHighScoresSpot{93, 96, 226, 109};
inline constexpr MenuSpot kQuitSpot{93, 116, 226, 129};
inline constexpr MenuSpot kInfoSpot{227, 54, 236, 61};

// The columns the menu reads at all. Those of them outside the buttons'
// count as the icon's, so the column just left of the buttons lights the
// icon too.
inline constexpr std::int16_t kMenuLeft = kPlaySpot.left - 1;
inline constexpr std::int16_t kMenuRight = kInfoSpot.right;

// The item under the mouse (mouseX already halved), or kNoItem.
std::int16_t hotMenuItem(std::int16_t x, std::int16_t y);
