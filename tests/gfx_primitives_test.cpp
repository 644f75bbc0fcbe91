// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing primitives on the 64 KiB window: spans, wrap and the hidden
// tail.
#include <cstdlib>
#include <set>

#include "gfx/gfx.h"
#include "support/pc_fixture.h"

namespace {

// Compares the set of window offsets a primitive painted with the set it should have painted, so a
// stray pixel fails a test as surely as a missing one. painted() sees any non-zero byte, which is
// why the shapes are drawn in non-zero colours on a zeroed window. Test images own no memory
// themselves: image() keeps their buffers in a list that TearDown() frees.
class Primitives : public testpc::PcTest {
 protected:
  // Every offset of the window that is not 0.
  std::set<int> painted() {
    std::set<int> s;
    for (int i = 0; i < 65536; ++i)
      if (window()[i] != 0) s.insert(i);
    return s;
  }
  // Both corners are included, and offsets wrap at 64 KiB as the window's do: row 205, column 0 is
  // 65600, which becomes 64.
  static std::set<int> rect(int x1, int y1, int x2, int y2) {
    std::set<int> s;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) s.insert((y * 320 + x) & 0xFFFF);
    return s;
  }
  Image image(int w, int h, std::uint8_t first = 1) {
    Image im;
    im.width = static_cast<std::int16_t>(w);
    im.height = static_cast<std::int16_t>(h);
    im.pixels = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
    // With the default first value the pixels run from 1 to 200 and repeat, so none is 0 and
    // painted() would see each of them.
    for (int i = 0; i < w * h; ++i) im.pixels[i] = static_cast<std::uint8_t>(first + i % 200);
    owned.push_back(im.pixels);
    return im;
  }
  void TearDown() override {
    for (auto* p : owned) std::free(p);
    PcTest::TearDown();
  }
  std::vector<std::uint8_t*> owned;
};

TEST_F(Primitives, ShapesCoverExactlyTheirPixels) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    std::set<int> expected;
  };
  std::set<int> outline;
  for (int x = 240; x <= 314; ++x) outline.insert(3 * 320 + x), outline.insert(13 * 320 + x);
  for (int y = 3; y <= 13; ++y) outline.insert(y * 320 + 240), outline.insert(y * 320 + 314);
  // The cases fix the end rules: a horizontal line includes its last column, a vertical line stops
  // before its last row. So x 10 to 10 is one pixel, while y 5 to 5 is nothing.
  const Case cases[] = {
      {"hline of one pixel", [] { drawHLine(10, 5, 10, 9); }, {5 * 320 + 10}},
      {"vline of one pixel", [] { drawVLine(7, 3, 4, 9); }, {3 * 320 + 7}},
      {"vline leaves its last row", [] { drawVLine(0, 0, 3, 9); }, {0, 320, 640}},
      {"outline box", [] { drawBox(240, 3, 314, 13, 20, 0); }, outline},
      {"filled box", [] { drawBox(240, 3, 314, 13, 20, 1); }, rect(240, 3, 314, 13)},
      {"hline backwards draws nothing", [] { drawHLine(10, 5, 9, 9); }, {}},
      {"vline upwards draws nothing", [] { drawVLine(10, 5, 5, 9); }, {}},
      {"pixel left of a row ends the row above", [] { putPixel(-1, 10, 9); }, {9 * 320 + 319}},
      {"row 205 wraps to the top", [] { putPixel(0, 205, 9); }, {64}},
      {"pixel beyond the last row lands in the tail", [] { putPixel(320, 200, 9); }, {200 * 320 + 320}},
  };
  for (const Case& c : cases) {
    // Clears the tail as well, since some cases paint beyond offset 63999 and clearSurface() would
    // leave those pixels for the next case.
    std::fill(window(), window() + 65536, 0);
    c.draw();
    EXPECT_EQ(painted(), c.expected) << c.what;
  }
}

TEST_F(Primitives, GetPixelReadsWhatPutPixelWrote) {
  putPixel(17, 33, 200);
  EXPECT_EQ(getPixel(17, 33), 200);
  putPixel(3, 4, 255);
  EXPECT_EQ(getPixel(3, 4), 255);  // unsigned: 0 to 255
}

TEST_F(Primitives, ClearSurfaceLeavesTheHiddenTail) {
  // Column 320 of row 200 is offset 64320, past the 64000 visible bytes.
  putPixel(320, 200, 77);
  std::fill(window(), window() + 64000, 5);
  clearSurface(0);
  EXPECT_EQ(getPixel(320, 200), 77);
  EXPECT_EQ(window()[63999], 0);
}

TEST_F(Primitives, ImagesCopyRowByRowAndWrapIntoTheNextRow) {
  const Image im = image(40, 3);
  // Columns 300 to 319 take the first 20 pixels of an image row; the other 20 continue at column 0
  // one row further down.
  drawImage(300, 10, im);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 20; ++c) EXPECT_EQ(at(300 + c, 10 + r), im.pixels[r * 40 + c]);
    for (int c = 20; c < 40; ++c) EXPECT_EQ(at(c - 20, 11 + r), im.pixels[r * 40 + c]) << r << "," << c;
  }
}

TEST_F(Primitives, ImagesOffTheBottomWrapInsideTheWindow) {
  const Image im = image(27, 23);
  drawImage(10, 190, im);  // rows 200 to 212 run into the tail and the top
  // Rows 200 to 204 lie in the tail. Row 205 starts at 65610, which wraps to offset 74.
  for (int r = 0; r < 23; ++r)
    for (int c = 0; c < 27; ++c) ASSERT_EQ(window()[((190 + r) * 320 + 10 + c) & 0xFFFF], im.pixels[r * 27 + c]);
  // Erasing with 0 empties the window just when it covers the same wrapped offsets as the drawing
  // did.
  eraseImage(10, 190, im, 0);
  EXPECT_TRUE(painted().empty());
}

TEST_F(Primitives, EraseCoversEveryColumnOfTheImage) {
  const Image im = image(27, 23);
  eraseImage(5, 6, im, 3);
  EXPECT_EQ(painted(), rect(5, 6, 31, 28));
}

TEST_F(Primitives, DegenerateImagesDrawNothing) {
  Image none;
  // A negative width must count as empty and not turn into a huge unsigned length.
  none.width = -3;
  none.height = 5;
  drawImage(0, 0, none);
  eraseImage(0, 0, none, 9);
  none.width = 4;
  none.height = 0;
  eraseImage(0, 0, none, 9);
  EXPECT_TRUE(painted().empty());
}

TEST_F(Primitives, GrabImageCopiesTheRectangleOut) {
  for (int i = 0; i < 64000; ++i) window()[i] = static_cast<std::uint8_t>(i * 7);
  Image target = image(4, 3);
  Image size;
  // The far edges are excluded: 14 - 10 gives width 4 and 23 - 20 gives height 3. The pixels go
  // into the buffer target already has, so it must hold 12 bytes, and the dimensions are returned
  // through size.
  grabImage(10, 20, 14, 23, target, &size);
  EXPECT_EQ(size.width, 4);
  EXPECT_EQ(size.height, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(target.pixels[r * 4 + c], at(10 + c, 20 + r));
}

TEST_F(Primitives, BackBufferGoesToTheScreenWhole) {
  allocBackBuffer();
  ASSERT_NE(game.backBuffer, nullptr);
  for (int i = 0; i < 64000; ++i) game.backBuffer[i] = static_cast<std::uint8_t>(i);
  presentBackBuffer();
  EXPECT_EQ(window()[12345], static_cast<std::uint8_t>(12345));
  EXPECT_EQ(window()[64000], 0);
  freeBackBuffer();
  EXPECT_EQ(game.backBuffer, nullptr);
}

}  // namespace
