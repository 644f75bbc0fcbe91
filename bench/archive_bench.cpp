// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the archive: the palette, single entries, what the game's set-up
// loads, and every picture in the file. Each load opens the file afresh
// and walks the entries from the first, as the game does.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "base/game_state.h"
#include "play_scene.h"
#include "res/res.h"
#include "res/rledat_layout.h"

namespace {

void BM_LoadPalette(benchmark::State& state) {
  bench::setUpPlayScene();
  Palette palette;
  for (auto _ : state) loadPalette(game.dataFileName, &palette);
}
BENCHMARK(BM_LoadPalette);

// The intro picture (a whole screen), the ship, and the last entry.
void BM_LoadImage(benchmark::State& state) {
  bench::setUpPlayScene();
  Image slot;
  const auto entry = static_cast<std::int16_t>(state.range(0));
  for (auto _ : state) loadImage(game.dataFileName, &slot, entry);
  state.SetLabel(std::to_string(slot.width) + "x" + std::to_string(slot.height));
  std::free(slot.pixels);
}
BENCHMARK(BM_LoadImage)->Arg(rledat::kIntroEntry)->Arg(rledat::kShipEntry)->Arg(rledat::kScoreEntryEntry);

// The palette and the thirteen entries the game's set-up loads.
void BM_LoadSetUpImages(benchmark::State& state) {
  bench::setUpPlayScene();
  Palette palette;
  Image slots[13];
  static const std::int16_t kEntries[13] = {
      rledat::kShipEntry,        rledat::kShieldedShipEntry, rledat::rockEntry(0),      rledat::rockEntry(1),
      rledat::rockEntry(2),      rledat::rockEntry(3),       rledat::rockEntry(4),      rledat::explosionEntry(0),
      rledat::explosionEntry(1), rledat::explosionEntry(2),  rledat::explosionEntry(3), rledat::explosionEntry(4),
      rledat::kBackdropEntry};
  for (auto _ : state) {
    loadPalette(game.dataFileName, &palette);
    for (int i = 0; i < 13; ++i) loadImage(game.dataFileName, &slots[i], kEntries[i]);
  }
  for (Image& s : slots) std::free(s.pixels);
}
BENCHMARK(BM_LoadSetUpImages);

void BM_LoadWholeArchive(benchmark::State& state) {
  bench::setUpPlayScene();
  Palette palette;
  Image slots[rledat::kEntryCount];
  for (auto _ : state) {
    loadPalette(game.dataFileName, &palette);
    for (std::int16_t e = 0; e < rledat::kEntryCount; ++e) loadImage(game.dataFileName, &slots[e], e);
  }
  for (Image& s : slots) std::free(s.pixels);
}
BENCHMARK(BM_LoadWholeArchive);

}  // namespace
