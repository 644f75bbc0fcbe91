// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/vga.h"

namespace pc {

namespace {
// The sixteen text colours.
constexpr std::uint8_t kTextColours[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// The colour table the mode set loads: the sixteen text colours, a grey
// ramp, then hue wheels at three brightnesses, and black at the end.
std::array<DacColour, 256> powerOnColours() {
  std::array<DacColour, 256> t{};
  for (int i = 0; i < 16; ++i) t[i] = {kTextColours[i][0], kTextColours[i][1], kTextColours[i][2]};
  for (int i = 0; i < 16; ++i) {
    // Integer division spreads the ramp over 0 to 63: i = 1 gives 4, i = 8 gives 33, i = 15 gives
    // 63.
    const auto g = static_cast<std::uint8_t>(i * 63 / 15);
    t[16 + i] = {g, g, g};
  }
  // 24 hues per wheel, 9 wheels (three brightnesses, three saturations).
  for (int wheel = 0; wheel < 9; ++wheel) {
    // Wheels 0 to 2 peak at 63, 3 to 5 at 42, 6 to 8 at 21. Within each three, low is 0, one
    // third, then two thirds of top, which pales the hue: wheel 4 has top 42 and low 14.
    const int top = 63 - (wheel / 3) * 21;
    const int low = (wheel % 3) * top / 3;
    for (int h = 0; h < 24; ++h) {
      const int sector = h / 4, step = h % 4;
      // Neither ramp reaches its far end, because the next sector starts there. In wheel 0, step 1
      // gives rise 15 and fall 48.
      const int rise = low + (top - low) * step / 4, fall = top - (top - low) * step / 4;
      int r = low, g = low, b = low;
      switch (sector) {
        case 0:
          r = top;
          g = rise;
          break;
        case 1:
          r = fall;
          g = top;
          break;
        case 2:
          g = top;
          b = rise;
          break;
        case 3:
          g = fall;
          b = top;
          break;
        case 4:
          b = top;
          r = rise;
          break;
        default:
          b = fall;
          r = top;
          break;
      }
      const int index = 32 + wheel * 24 + h;
      // The last index is 32 + 8 * 24 + 23 = 247, so entries 248 to 255 keep their initial zeros,
      // which is black.
      if (index < 248)
        t[index] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)};
    }
  }
  return t;
}
}  // namespace

Vga::Vga() : dac_(powerOnColours()) {}

void Vga::setMode(std::uint8_t mode) {
  const bool keep = mode & 0x80;
  // Bit 7 is stripped so that inTextMode() compares the bare number: 0x93 is stored as 0x13.
  mode_ = mode & 0x7F;
  if (!keep) {
    memory_.fill(0);
    text_.clear();
  }
  dac_ = powerOnColours();
  mask_ = 0xFF;
  writeIndex_ = writeStep_ = readIndex_ = readStep_ = 0;
}

void Vga::write(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case 0x3C6: mask_ = value; break;
    case 0x3C7:
      readIndex_ = value;
      // Choosing an entry restarts at red, dropping any half-read triple.
      readStep_ = 0;
      lastWasRead_ = true;
      break;
    case 0x3C8:
      writeIndex_ = value;
      writeStep_ = 0;
      lastWasRead_ = false;
      break;
    case 0x3C9:
      // Six bits are kept, so 0xFF stores 63, the top of the range dacLevel() expects. Each
      // component counts at once, before its triple is complete.
      dac_[writeIndex_][writeStep_] = value & 0x3F;
      if (++writeStep_ == 3) {
        writeStep_ = 0;
        // The 8-bit index wraps from 255 to 0, so it cannot leave the table.
        ++writeIndex_;
      }
      break;
    default: break;
  }
}

std::uint8_t Vga::read(std::uint16_t port) {
  switch (port) {
    case 0x3C6: return mask_;
    case 0x3C7: return lastWasRead_ ? 3 : 0;
    case 0x3C8: return writeIndex_;
    case 0x3C9: {
      const std::uint8_t v = dac_[readIndex_][readStep_];
      if (++readStep_ == 3) {
        readStep_ = 0;
        ++readIndex_;
      }
      return v;
    }
    default: return 0xFF;
  }
}

RgbTable Vga::rgbTable() const {
  RgbTable rgb;
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = dacRgb(dac_[i]);
  return rgb;
}

void Vga::toRgb(std::uint32_t* out) const {
  const RgbTable rgb = rgbTable();
  // The mask picks the entry and leaves the table alone: under 0x0F, pixel 0x1F shows entry 15.
  for (std::size_t i = 0; i < kVisibleSize; ++i) out[i] = rgb[memory_[i] & mask_];
}

// The temporary table lives until the whole call ends, so the pointer stays valid throughout.
void Vga::textToRgb(std::uint32_t* out) const { text_.toRgb(rgbTable().data(), out); }

}  // namespace pc
