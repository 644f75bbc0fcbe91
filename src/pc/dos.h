// SPDX-License-Identifier: GPL-2.0-or-later
// The platform as the game sees it: port I/O, software interrupts, the VGA
// display window, the ROM font, and the C library services whose behaviour
// the game depends on. Everything goes to the powered-on machine.
#pragma once
#include <cstdint>

#include "pc/machine.h"

namespace pc {

std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);
void int86(std::uint8_t number, Regs& r);

// A000:0000, 64 KiB.
std::uint8_t* vgaWindow();
// F000:FA6E: 8 bytes a glyph for codes 0 to 127 (1024 bytes; nothing beyond).
const std::uint8_t* romFontTable();
inline constexpr int kFontGlyphs = 128;

// The C library.
bool kbhit();
int getch();
void srand(std::uint32_t seed);
int rand();
// Decimal (radix 10) text of value into buffer; returns buffer.
char* ltoa(std::int32_t value, char* buffer, int radix);

// Ends the program with this status: unwinds to the program's main, which
// returns it.
struct ProgramExit {
  int status;
};
[[noreturn]] void exitProgram(int status);

// A quit asked from outside the program (a window closed, a script's quit):
// unwinds to the program's entry, which ends the program its own way.
struct QuitRequest {};
[[noreturn]] void requestQuit();

}  // namespace pc
