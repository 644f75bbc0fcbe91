// SPDX-License-Identifier: GPL-2.0-or-later
// The one rule for the size of a picture the game can hold, shared by its
// readers and the data tool: each side 1 to 32767 (the slot keeps them as
// signed 16-bit numbers), and at most 65535 pixels (the pixel memory is one
// block of a 16-bit size).
#pragma once
#include <optional>
#include <string>

inline constexpr long kMaxImageSide = 32767;
inline constexpr long kMaxImagePixels = 65535;

// Nullopt when a picture of this size fits; else what is wrong with it, to
// follow the picture's name: "has no pixels (0 x 3)", "is too large
// (300 x 300, more than 65535 pixels)", "is too large (1 x 32768, a side
// over 32767)".
std::optional<std::string> imageSizeProblem(long long width, long long height);
