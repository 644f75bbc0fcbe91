// SPDX-License-Identifier: GPL-2.0-or-later
// Captures of the running PC: the picture as shown, the raw display state,
// and any text (the game's variables). Each returns false and fills `error`
// with a readable reason when the file cannot be written.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/vga.h"

namespace host {

// 320x200, 8-bit RGB through the colour table, as PNG.
bool writeScreenshot(const pc::Vga& vga, const std::string& path, std::string& error);
// The PNG of the screenshot: libpng's natively, the browser's encoder in the
// page, which has no libpng. False with the reason in `error`.
bool encodeScreenshot(const pc::Vga& vga, std::vector<std::uint8_t>& png, std::string& error);

// The 65536 bytes of the display window, then 256 x red, green, blue (6-bit).
inline constexpr std::size_t kVgaDumpSize = pc::kWindowSize + 256 * 3;
bool writeVgaDump(const pc::Vga& vga, const std::string& path, std::string& error);

bool writeTextFile(const std::string& text, const std::string& path, std::string& error);

}  // namespace host
