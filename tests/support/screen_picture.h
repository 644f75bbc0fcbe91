// SPDX-License-Identifier: GPL-2.0-or-later
// What a screen shows, exactly: the 320x200 picture as colour indices and
// the colour table, compared with a reference kept in tests/data/pictures/
// as an indexed PNG (the table widened to 8 bits, as karvosel-dat writes
// its entries), so that a reference opens in any picture viewer.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/vga.h"

namespace testpictures {

struct ScreenPicture {
  std::vector<std::uint8_t> pixels;                        // 320 x 200, rows from the top
  std::array<std::array<std::uint8_t, 3>, 256> colours{};  // 0 to 63, as the VGA holds them
};

ScreenPicture takePicture(const pc::Vga& vga);

// KARVOSEL_RECORD_PICTURES=1 writes the references instead of reading them.
bool recording();

// The picture against the reference `name` (tests/data/pictures/NAME.png),
// or, when recording, written as that reference. A difference names the
// screen (`title`), how many pixels and colours differ and the first of
// each, and leaves the picture taken beside the test's scratch files.
testing::AssertionResult matchesReference(const ScreenPicture& picture, const std::string& name,
                                          const std::string& title);

}  // namespace testpictures
