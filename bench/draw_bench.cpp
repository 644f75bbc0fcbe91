// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing primitives, on the sprites and pictures of the built data file.
#include <benchmark/benchmark.h>

#include "base/game_state.h"
#include "gfx/gfx.h"
#include "play_scene.h"

namespace {

// Positions walk the screen, so that no two calls draw the same place.
std::int16_t walk(std::int64_t i, int span) { return static_cast<std::int16_t>(i * 37 % span); }

void BM_ClearSurface(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) clearSurface(0);
  // One byte for each pixel of the 320 x 200 screen.
  state.SetBytesProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_ClearSurface);

void BM_PutPixel(benchmark::State& state) {
  bench::setUpPlayScene();
  std::int64_t i = 0;
  for (auto _ : state) {
    // The column moves by 37 on each call and the row by 37 on every seventh: i = 7 gives x = 259,
    // y = 37.
    putPixel(walk(i, 320), walk(i / 7, 200), 3);
    ++i;
  }
}
BENCHMARK(BM_PutPixel);

void BM_DrawHLine(benchmark::State& state) {
  bench::setUpPlayScene();
  std::int64_t i = 0;
  for (auto _ : state) drawHLine(0, walk(i++, 200), 319, 5);
}
BENCHMARK(BM_DrawHLine);

void BM_DrawVLine(benchmark::State& state) {
  bench::setUpPlayScene();
  std::int64_t i = 0;
  for (auto _ : state) drawVLine(walk(i++, 320), 0, 199, 5);
}
BENCHMARK(BM_DrawVLine);

void BM_DrawBoxFilled(benchmark::State& state) {
  bench::setUpPlayScene();
  std::int64_t i = 0;
  for (auto _ : state) {
    // The spans keep the whole box on the screen: x is at most 249 and y at most 179, so the far
    // corner reaches no further than 311, 193.
    const std::int16_t x = walk(i, 250), y = walk(i / 3, 180);
    drawBox(x, y, static_cast<std::int16_t>(x + 62), static_cast<std::int16_t>(y + 14), 0, 1);
    ++i;
  }
}
BENCHMARK(BM_DrawBoxFilled);

// arg 0: a rock sprite; arg 1: the shielded ship; arg 2: a whole screen.
const Image& imageFor(std::int64_t which) {
  // Any argument but 0 and 1 picks the backdrop. The slots are filled by the scene's set-up, so
  // that has to run before this is called.
  return which == 0 ? game.rockImages[0] : which == 1 ? game.shipImages[1] : game.backdropImage;
}

void BM_DrawImage(benchmark::State& state) {
  bench::setUpPlayScene();
  const Image image = imageFor(state.range(0));
  std::int64_t i = 0;
  for (auto _ : state) {
    // The span is the number of places where the image fits whole. The + 1 counts the last of them
    // and keeps the span from being zero for an image as large as the screen: 320 wide gives a
    // span of 1, so x stays 0.
    drawImage(walk(i, 320 - image.width + 1), walk(i / 3, 200 - image.height + 1), image);
    ++i;
  }
  state.SetLabel(std::to_string(image.width) + "x" + std::to_string(image.height));
  // Counts one byte per pixel of the image, so images of different sizes can be compared by their
  // rate.
  state.SetBytesProcessed(state.iterations() * image.width * image.height);
}
BENCHMARK(BM_DrawImage)->Arg(0)->Arg(1)->Arg(2);

void BM_EraseImage(benchmark::State& state) {
  bench::setUpPlayScene();
  const Image image = imageFor(state.range(0));
  std::int64_t i = 0;
  for (auto _ : state) {
    eraseImage(walk(i, 320 - image.width + 1), walk(i / 3, 200 - image.height + 1), image, 0);
    ++i;
  }
  state.SetLabel(std::to_string(image.width) + "x" + std::to_string(image.height));
}
// The whole-screen picture, argument 2, is measured for drawing only.
BENCHMARK(BM_EraseImage)->Arg(0)->Arg(1);

// The status bar's ten digits and the two-character lives text.
void BM_DrawText(benchmark::State& state) {
  bench::setUpPlayScene();
  // The argument is the length of the text, and only 10 is tested for: any other value draws the
  // two characters.
  const char* text = state.range(0) == 10 ? "1000123450" : "x3";
  for (auto _ : state) drawText(text, 100, 5, 46, 4);
}
BENCHMARK(BM_DrawText)->Arg(10)->Arg(2);

void BM_DrawSmallText(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) drawSmallText("500", 150, 100, 20);
}
BENCHMARK(BM_DrawSmallText);

void BM_DrawTextBox(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) drawTextBox(129, 93, "Level 8", 7);
}
BENCHMARK(BM_DrawTextBox);

}  // namespace
