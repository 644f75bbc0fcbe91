// SPDX-License-Identifier: GPL-2.0-or-later
// Plays N frames of the benchmarks' play scene (default 2000), for callgrind
// to count the instructions of:
//   valgrind --tool=callgrind --toggle-collect=bench_playFrames karvosel_frame_count N
// Only what runs inside bench_playFrames is counted, not the set-up.
#include <cstdio>
#include <cstdlib>

#include "play_scene.h"

extern "C" __attribute__((noinline)) void bench_playFrames(long frames) {
  for (long i = 0; i < frames; ++i) bench::playFrame();
}

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
  bench::setUpPlayScene();
  bench_playFrames(frames);
  std::printf("%ld frames\n", frames);
  bench::tearDownPlayScene();
  return 0;
}
