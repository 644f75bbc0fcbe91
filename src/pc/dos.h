// SPDX-License-Identifier: GPL-2.0-or-later
// The platform as the game sees it: port I/O, software interrupts, the VGA
// display window, the ROM font, and the C library services whose behaviour
// the game depends on. Everything goes to the powered-on machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "pc/regs.h"

namespace pc {

std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);
void int86(std::uint8_t number, Regs& r);
// Port: the body of a loop that polls and has found nothing new. On the PC
// the loop spun on the hardware; here the clock moves on to the next moment
// at which anything polled can change: the next retrace edge, where input
// arrives too.
void spin();

// Whether a machine is on for the calls below to reach (the game's state
// can be reset with none, between runs).
bool poweredOn();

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
// The C library's fprintf. As under DOS, what goes to standard output or
// standard error while the screen is in a text mode shows there too: the
// console writes it at the cursor, a newline as CR LF. In mode 13h it goes
// to the stream alone.
[[gnu::format(printf, 2, 3)]] int fprintf(std::FILE* stream, const char* format, ...);

// Files. The data file may be shared, linked or anything but a file, so
// these are stricter than the C library's: only regular files open (a
// directory, a FIFO or a device fails as a missing file would, at once),
// and a file is written only whole, through saveFile.
// fopen for reading ("rb", "r+b"); nullptr with errno set otherwise.
std::FILE* fopen(const char* name, const char* mode);
// The whole file, if it holds at most `limit` bytes; false otherwise.
bool readFile(const char* name, std::vector<std::uint8_t>& bytes, std::size_t limit);
// Waits for the exclusive lock that every save of the file takes, and holds
// it until unlockFile: what is read meanwhile stays true until it is saved.
bool lockFile(const char* name);
void unlockFile();
// Makes `bytes` the file's content, so that it keeps its links, owner and
// mode and never holds a mix of old and new (under the held lock, if it is
// this file's). False when nothing could be written.
bool saveFile(const char* name, const std::vector<std::uint8_t>& bytes);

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
