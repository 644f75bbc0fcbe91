// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA adapter: the 64 KiB display window at A000:0000, the text screen,
// the colour table (DAC) with its ports 3C6h to 3C9h, and the BIOS mode set.
#pragma once
#include <array>
#include <cstdint>

#include "pc/text_screen.h"

namespace pc {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::size_t kWindowSize = 65536;
inline constexpr std::size_t kVisibleSize = 64000;

// A colour-table entry: red, green, blue, each 0 to 63.
using DacColour = std::array<std::uint8_t, 3>;

// The screen's 8-bit level of a 6-bit intensity: the nearest of 0 to 255,
// so that 63 is full white.
constexpr std::uint8_t dacLevel(std::uint8_t sixBit) { return static_cast<std::uint8_t>((sixBit * 255 + 31) / 63); }

// An entry as the screen shows it, 0xRRGGBB.
constexpr std::uint32_t dacRgb(const DacColour& c) {
  return static_cast<std::uint32_t>(dacLevel(c[0])) << 16 | static_cast<std::uint32_t>(dacLevel(c[1])) << 8 |
         dacLevel(c[2]);
}

// The whole colour table as the screen shows it, by pixel value.
using RgbTable = std::array<std::uint32_t, 256>;

class Vga {
 public:
  Vga();

  // The whole window; every offset 0 to 65535 reads and writes.
  std::uint8_t* memory() { return memory_.data(); }
  const std::uint8_t* memory() const { return memory_.data(); }

  // BIOS INT 10h function 00h. A mode set clears the window and the text
  // screen (unless bit 7 of the mode is set) and loads the power-on colour
  // table.
  void setMode(std::uint8_t mode);
  std::uint8_t mode() const { return mode_; }
  // Whether the mode is one of the BIOS's text modes, which this PC shows
  // all as its 80x25 text screen; mode 13h is its one graphics mode.
  bool inTextMode() const { return mode_ <= 3 || mode_ == 7; }
  void setPage(std::uint8_t page) { page_ = page; }
  std::uint8_t page() const { return page_; }

  // Port accesses 3C6h to 3C9h.
  void write(std::uint16_t port, std::uint8_t value);
  std::uint8_t read(std::uint16_t port);

  // One entry of the colour table.
  const DacColour& colour(int index) const { return dac_[index & 255]; }
  // Every entry through dacRgb.
  RgbTable rgbTable() const;
  // Port 3C6h's mask over every pixel (the window converts again when it
  // changes).
  std::uint8_t pixelMask() const { return mask_; }

  // The visible 320x200 picture through rgbTable(). `out` holds 64000
  // values.
  void toRgb(std::uint32_t* out) const;

  // What a text mode shows, and where DOS's console writes.
  TextScreen& text() { return text_; }
  const TextScreen& text() const { return text_; }
  // The text screen through rgbTable(). `out` holds kTextWidth x
  // kTextHeight values.
  void textToRgb(std::uint32_t* out) const;

 private:
  std::array<std::uint8_t, kWindowSize> memory_{};
  TextScreen text_;
  std::array<DacColour, 256> dac_{};
  std::uint8_t mode_ = 3;
  std::uint8_t page_ = 0;
  std::uint8_t mask_ = 0xFF;
  std::uint8_t writeIndex_ = 0, writeStep_ = 0;
  std::uint8_t readIndex_ = 0, readStep_ = 0;
  bool lastWasRead_ = false;
};

}  // namespace pc
