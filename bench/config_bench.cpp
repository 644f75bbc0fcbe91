// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the settings file: one of many lines, whole, and with its last
// line bad, which the reader must find and name.
#include <benchmark/benchmark.h>

#include <string>

#include "host/common/options.h"

namespace {

std::string settingsOfLines(std::size_t lines, bool badLast) {
  std::string text;
  for (std::size_t i = 1; i < lines; ++i) text += i % 2 ? "volume = 50\n" : "; a note\n";
  text += badLast ? "volume = loud\n" : "volume = 60\n";
  return text;
}

void readSettings(benchmark::State& state, bool badLast) {
  const host::ConfigText config{"karvosel.ini", settingsOfLines(static_cast<std::size_t>(state.range(0)), badLast)};
  char program[] = "karvosel";
  char* argv[] = {program, nullptr};
  for (auto _ : state) {
    // Fresh strings on each pass, so that a warning left by an earlier pass cannot satisfy the
    // check below.
    std::string error, warning;
    benchmark::DoNotOptimize(host::parseOptions(1, argv, error, &config, &warning));
    // The two are equal in both failing cases: no warning although the last line is bad, or a
    // warning although every line is good.
    if (warning.empty() == badLast) state.SkipWithError("the bad line was missed or a good one refused");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * config.text.size()));
}

void BM_ReadSettings(benchmark::State& state) { readSettings(state, false); }
BENCHMARK(BM_ReadSettings)->Arg(10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadSettingsWithABadLastLine(benchmark::State& state) { readSettings(state, true); }
BENCHMARK(BM_ReadSettingsWithABadLastLine)->Arg(10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
