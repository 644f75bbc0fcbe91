// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen that a program ending in a text mode leaves behind, held
// in the window until the player has read it.
#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "host/sdl/geometry.h"

namespace host::window {

// How long the last screen stays when no key or click comes.
inline constexpr auto kReadingTime = std::chrono::seconds(10);

// Shows `text` (pc::kTextWidth x pc::kTextHeight values of 0xRRGGBB) where
// the picture goes in `window`, each of its pixels the nearest, until a key
// (not a lone Shift, Ctrl, Alt or the like) or a click, until the window is
// closed, or for kReadingTime. Input that came before it was shown was
// meant for the game and is dropped.
void holdLastScreen(SDL_Window* window, const std::vector<std::uint32_t>& text, bool aspect, Scaling scaling);

}  // namespace host::window
