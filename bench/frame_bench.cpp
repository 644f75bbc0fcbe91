// SPDX-License-Identifier: GPL-2.0-or-later
// The frame of play, whole and by its steps.
#include <benchmark/benchmark.h>

#include "base/game_state.h"
#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/dos.h"
#include "play/play.h"
#include "play_scene.h"

namespace {

// Runs `body` as the benchmark's loop; a game that leaves play ends it.
template <class Body>
void playing(benchmark::State& state, Body body) {
  // The set-up comes before the count is read, because the first call plays 500 frames, whose
  // retraces would otherwise be counted here.
  bench::setUpPlayScene();
  const std::uint64_t retracesBefore = bench::frameHost().retraces;
  try {
    for (auto _ : state) body();
  } catch (const pc::ProgramExit&) {
    state.SkipWithError("the game left play for a screen of its own");
    return;
  }
  // The host's count runs on through all benchmarks, so the difference is taken, and
  // kAvgIterations divides it by the iterations: the figure is retraces per pass.
  state.counters["retraces"] = benchmark::Counter(static_cast<double>(bench::frameHost().retraces - retracesBefore),
                                                  benchmark::Counter::kAvgIterations);
}

void BM_PlayFrame(benchmark::State& state) {
  playing(state, [] { bench::playFrame(); });
  state.counters["rocks"] = game.rockCount;
}
BENCHMARK(BM_PlayFrame);

// The steps, each in the state a frame with the shield held gives it.
void BM_Step_Input(benchmark::State& state) {
  playing(state, [] {
    pollKey();
    mousePoll();
    mouseReadMotion();
  });
}
BENCHMARK(BM_Step_Input);

void BM_Step_WaitRetrace(benchmark::State& state) {
  playing(state, [] { waitRetrace(); });
}
BENCHMARK(BM_Step_WaitRetrace);

void BM_Step_UpdateRocks(benchmark::State& state) {
  playing(state, [] {
    // Set on every pass, so that the step finds the shield up whatever the game state held before
    // it.
    game.shieldActive = 1;
    updateRocks();
  });
}
BENCHMARK(BM_Step_UpdateRocks);

void BM_Step_UpdateStarfield(benchmark::State& state) {
  playing(state, [] { updateStarfield(); });
}
BENCHMARK(BM_Step_UpdateStarfield);

void BM_Step_UpdateShot(benchmark::State& state) {
  playing(state, [] {
    // Starts the shot again at row 150 once it is gone or above row 20, so that each timed pass
    // has an active shot to move.
    if (game.shotActive == 0 || game.shotY < 20) {
      game.shotY = 150;
      game.shotActive = 1;
    }
    updateShot();
  });
}
BENCHMARK(BM_Step_UpdateShot);

void BM_Step_StatusTexts(benchmark::State& state) {
  playing(state, [] {
    timerTextStep();
    statusTextStep();
    // Tops the time up while at least some is left, so that a long run does not count down to the
    // bias. The text steps then keep working on a running timer.
    if (game.timeLeft < kCounterBias + 100) game.timeLeft = kCounterBias + 30000;
  });
}
BENCHMARK(BM_Step_StatusTexts);

void BM_Step_ShotSound(benchmark::State& state) {
  playing(state, [] {
    // Zero means that no sound is running. Starting it again at 1200, the value keepScene uses,
    // gives each pass a sound to step.
    if (game.shotSound == 0) game.shotSound = 1200;
    shotSoundStep();
  });
}
BENCHMARK(BM_Step_ShotSound);

}  // namespace
