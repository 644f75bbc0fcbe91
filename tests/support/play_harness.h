// SPDX-License-Identifier: GPL-2.0-or-later
// Shared pieces of the play-field, screen and level tests, over the PC
// fixture of support/pc_fixture.h: scripted input, image slots filled by
// hand, and a small archive on disk.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/game_state.h"
#include "pc/machine.h"
#include "res/rledat_layout.h"
#include "support/pc_fixture.h"
#include "support/small_archive.h"

namespace playtest {

// Scripted input.
using Action = testpc::ScriptedHost::Action;
Action buttons(int bits);       // the buttons held from now on
Action mouseAt(int x, int y);   // screen pixels
Action motion(int dx, int dy);  // mickeys
Action key(std::uint8_t scan, std::uint8_t ch);

// Gives the slot w x h pixels of one colour from the heap.
void fillSlot(Image& slot, int w, int h, std::uint8_t colour);
// Display memory, addressed as the game does (offset mod 65536).
std::uint8_t pixel(int x, int y);
// Pixels of the colour in the rectangle, both ends included.
int countColour(int x1, int y1, int x2, int y2, std::uint8_t colour);
// Whether the 8x8 cell at (x, y) shows the glyph of `code` in fg on bg.
bool cellShows(int x, int y, std::uint8_t code, std::uint8_t fg, std::uint8_t bg);

// The play slots of a test: ship 40x30 (colour 60), shielded ship 44x32 (61),
// rocks 27x22 (70 + variant), explosions 27x22 (80 + frame), shot 19x10 (90).
void fillPlaySlots();

using testfiles::entryColour;
using testfiles::entrySize;
using testfiles::Size;

// One record of the high-score table: initials, points / 500, level mark.
struct TailEntry {
  const char* initials;
  std::int32_t units;
  char mark;
};
std::vector<std::uint8_t> tailBytes(const std::vector<TailEntry>& entries);

// The tests' small data file (support/small_archive.h) in a directory of its
// own, with the given tail, removed again with the object.
class TestArchive {
 public:
  explicit TestArchive(const std::vector<std::uint8_t>& tail = std::vector<std::uint8_t>(rledat::kScoreTailBytes, 0));
  ~TestArchive();
  TestArchive(const TestArchive&) = delete;
  TestArchive& operator=(const TestArchive&) = delete;
  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }
  std::vector<std::uint8_t> bytes() const;
  // Makes the game read and write this file.
  void use() const;

 private:
  std::string dir_;
  std::string path_;
};

std::vector<std::uint8_t> readFile(const std::string& path);
std::vector<std::string> filesIn(const std::string& dir);

// The generator the game depends on, for telling which values a routine drew.
struct ReferenceRand {
  std::uint32_t state;
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>(state >> 16 & 0x7FFF);
  }
};

}  // namespace playtest
