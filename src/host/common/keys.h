// SPDX-License-Identifier: GPL-2.0-or-later
// Keystrokes as the PC/AT BIOS delivers them: scan code and character.
// Shared by every front end that types into the keyboard buffer.
#pragma once
#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace host {

// A named key: esc, enter, backspace, space, tab, a to z, A to Z, 0 to 9,
// up, down, left, right, f1 to f10. Names are case-sensitive, since "a" and
// "A" are different keystrokes. Extended keys carry character 0.
std::optional<pc::Keystroke> keyByName(std::string_view name);

// The keystroke that types this printable ASCII character (20h to 7Eh) on a
// US keyboard; shifted characters share the scan code of their key.
std::optional<pc::Keystroke> keyForChar(char c);

// Scan codes the front ends need by name.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;  // F1 to F10 follow in order
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kDown = 0x50;
}  // namespace scan

}  // namespace host
