// SPDX-License-Identifier: GPL-2.0-or-later
// The text screen: what the mode set leaves, where the C library's console
// output and the BIOS teletype put each character, and how the screen shows
// its cells in the ROM's glyphs.
#include <algorithm>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "pc/rom_font.h"
#include "support/case_names.h"
#include "support/pc_fixture.h"

namespace {

using testpc::textLine;

// Checks the text screen through both of its inputs, the console's formatted output and the BIOS
// teletype, by reading back the cells, the cursor and the converted pixels. A helper prints
// through the console while the real stream is captured, so one call returns what the stream got
// and leaves the screen to be inspected. Each test sets a video mode first, because that blanks
// the cells and decides whether printing reaches them at all. The parameterised cases bypass the
// console and feed single codes to the teletype.
class TextScreen : public testpc::PcTest {
 protected:
  const pc::TextScreen& screen() { return machine().vga.text(); }
  // What the console writes, as the game's end prints it.
  std::string printed(std::FILE* stream, const char* text) {
    if (stream == stdout) testing::internal::CaptureStdout();
    else testing::internal::CaptureStderr();
    pc::fprintf(stream, "%s\n", text);
    // Flushed while the capture is still on, so buffered text ends up in the captured string and
    // not in the test's own output.
    std::fflush(stream);
    return stream == stdout ? testing::internal::GetCapturedStdout() : testing::internal::GetCapturedStderr();
  }
};

constexpr const char* kThanks = "Thanks for playing! Karvosel, v1.01";

TEST_F(TextScreen, TheMessageIsPrintedAtTheTopLeftAndTheCursorGoesToTheNextLine) {
  setVideoMode(0x13);
  setVideoMode(3);
  EXPECT_EQ(printed(stdout, kThanks), std::string(kThanks) + "\n");
  // The message is 35 characters on an 80-column row, so equality here relies on textLine leaving
  // out the trailing blanks.
  EXPECT_EQ(textLine(screen(), 0), kThanks);
  for (int row = 1; row < pc::kTextRows; ++row) EXPECT_EQ(textLine(screen(), row), "") << row;
  // The console's newline also returns to column 0, unlike the teletype's bare line feed, which
  // keeps the column.
  EXPECT_EQ(screen().cursorColumn(), 0);
  EXPECT_EQ(screen().cursorRow(), 1);
  // Standard error is the console too, below what came before.
  EXPECT_EQ(printed(stderr, "Failed to open RLEDAT file!"), "Failed to open RLEDAT file!\n");
  EXPECT_EQ(textLine(screen(), 1), "Failed to open RLEDAT file!");
  EXPECT_EQ(screen().cursorRow(), 2);
}

TEST_F(TextScreen, EachCellShowsItsRomGlyphGreyOnBlack) {
  setVideoMode(3);
  printed(stdout, kThanks);
  // The fill is neither of the two expected colours, so a pixel the conversion leaves unwritten
  // counts as wrong.
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(pc::kTextWidth) * pc::kTextHeight, 0x123456);
  machine().vga.textToRgb(rgb.data());
  const std::string message = kThanks;
  int wrong = 0;
  for (int y = 0; y < pc::kTextHeight; ++y) {
    for (int x = 0; x < pc::kTextWidth; ++x) {
      const std::size_t column = static_cast<std::size_t>(x / pc::kCellSize);
      bool lit = false;
      if (y < pc::kCellSize && column < message.size()) {
        const auto code = static_cast<std::uint8_t>(message[column]);
        // A glyph is eight bytes, one per pixel row, with the top bit leftmost: x = 11 lies in
        // column 1 and tests bit 0x80 >> 3 = 0x10.
        lit = (pc::kRomFont[code * 8 + y] & (0x80 >> (x % 8))) != 0;
      }
      // The count goes up for each wrong pixel, but just the first five are reported, which keeps
      // a broken conversion from flooding the log.
      if (rgb[static_cast<std::size_t>(y) * pc::kTextWidth + static_cast<std::size_t>(x)] != (lit ? 0xAAAAAAu : 0u) &&
          wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") of the text screen";
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TextScreen, ColoursComeFromTheAttributeThroughTheColourTable) {
  setVideoMode(3);
  pc::outp(0x3C8, 7);
  for (std::uint8_t v : {63, 0, 0}) pc::outp(0x3C9, v);
  printed(stdout, "|");  // the ROM's bar lights its top row's column 3
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(pc::kTextWidth) * pc::kTextHeight);
  machine().vga.textToRgb(rgb.data());
  // Guards the next check: pixel 3 can show the text colour only if the glyph's top row has that
  // bit set.
  ASSERT_NE(pc::kRomFont['|' * 8] & 0x10, 0);
  EXPECT_EQ(rgb[3], 0xFF0000u);
  // The first pixel of the second cell, where nothing was printed: changing entry 7 must not tint
  // the background.
  EXPECT_EQ(rgb[pc::kCellSize], 0u);
}

TEST_F(TextScreen, AModeSetClearsItAndGraphicsModeKeepsPrintingOffTheScreen) {
  setVideoMode(3);
  printed(stdout, kThanks);
  setVideoMode(0x13);
  EXPECT_EQ(textLine(screen(), 0), "");
  // In mode 13h the console writes to the stream alone: the display window
  // is the game's.
  EXPECT_EQ(printed(stdout, kThanks), std::string(kThanks) + "\n");
  EXPECT_EQ(textLine(screen(), 0), "");
  EXPECT_EQ(screen().cursorRow(), 0);
  EXPECT_TRUE(std::all_of(window(), window() + 65536, [](std::uint8_t b) { return b == 0; }));
  setVideoMode(3);
  EXPECT_EQ(textLine(screen(), 0), "");
}

struct TeletypeCase {
  std::string name;
  std::string text;  // through the teletype as it stands, with no CR added
  // Expected rows from row 0 down; rows beyond the list are not compared.
  std::vector<std::string> lines;
  int column, row;
};

class Teletype : public testpc::PcTest, public testing::WithParamInterface<TeletypeCase> {};

TEST_P(Teletype, PutsEachCodeWhereTheBiosDoes) {
  const TeletypeCase& c = GetParam();
  setVideoMode(3);
  pc::TextScreen& screen = machine().vga.text();
  // The cast keeps codes from 128 up positive where char is signed: '\x80' arrives as 128, not
  // -128.
  for (const char ch : c.text) screen.teletype(static_cast<std::uint8_t>(ch));
  for (std::size_t row = 0; row < c.lines.size(); ++row)
    EXPECT_EQ(textLine(screen, static_cast<int>(row)), c.lines[row]) << "line " << row;
  EXPECT_EQ(screen.cursorColumn(), c.column);
  EXPECT_EQ(screen.cursorRow(), c.row);
}

// With n = 26 the letters a to z each end in CR and LF. The 25th line feed, on the last row,
// scrolls a away and the 26th scrolls b away, which leaves c on top and the cursor at column 0 of
// row 24. A larger n would run past z.
std::string lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += std::string(1, static_cast<char>('a' + i)) + "\r\n";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Teletype,
    testing::Values(TeletypeCase{"LineFeedGoesDownOnly", "ab\ncd", {"ab", "  cd"}, 4, 1},
                    TeletypeCase{"CarriageReturnGoesToTheLineStart", "abc\rX", {"Xbc"}, 1, 0},
                    TeletypeCase{"BackspaceStopsAtTheLineStart", "ab\b\b\bX", {"Xb"}, 1, 0},
                    TeletypeCase{"TabGoesToTheNextEighthColumn", "a\tb\t", {"a       b"}, 16, 0},
                    TeletypeCase{"BellShowsNothing", "a\ab", {"ab"}, 2, 0},
                    TeletypeCase{"LastColumnWraps", std::string(80, 'x') + "y", {std::string(80, 'x'), "y"}, 1, 1},
                    TeletypeCase{"LastLineScrollsUp", lines(26), {"c", "d"}, 0, 24},
                    TeletypeCase{"CodesFrom128AreKept", "\x80\xff", {"\x80\xff"}, 2, 0}),
    testsupport::byName);

}  // namespace
