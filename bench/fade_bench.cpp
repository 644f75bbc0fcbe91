// SPDX-License-Identifier: GPL-2.0-or-later
// The fades: 32 steps over the 255 colour-table entries each, four retraces
// between steps. The virtual clock jumps over the waits, so the time is the
// work of the steps, port by port.
#include <benchmark/benchmark.h>

#include "base/game_state.h"
#include "gfx/gfx.h"
#include "play_scene.h"

namespace {

void BM_FadeOut(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) {
    state.PauseTiming();
    setPalette(game.gamePalette);
    state.ResumeTiming();
    fadeOut();
  }
}
BENCHMARK(BM_FadeOut);

void BM_FadeIn(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int16_t i = 0; i < 255; ++i) setColor(0, 0, 0, i);
    state.ResumeTiming();
    fadeIn(game.gamePalette);
  }
}
BENCHMARK(BM_FadeIn);

void BM_SetPalette(benchmark::State& state) {
  bench::setUpPlayScene();
  for (auto _ : state) setPalette(game.gamePalette);
}
BENCHMARK(BM_SetPalette);

}  // namespace
