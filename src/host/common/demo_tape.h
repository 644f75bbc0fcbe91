// SPDX-License-Identifier: GPL-2.0-or-later
// The answer stream of a demo, folded while it is recorded and unfolded
// while it is played. Polls come in cycles (a frame of play asks the
// keyboard, the mouse and the motion counters; a wait asks one of them over
// and over), so a run repeats the last few answers rather than only the
// last one, and a frame of play without input costs nothing per frame.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/common/demo_format.h"

namespace host {

class DemoRecorder {
 public:
  void add(const DemoAnswer& answer);
  // Every answer so far, folded into runs.
  std::vector<DemoRun> runs();
  std::uint64_t count() const { return count_; }

 private:
  void fold();

  std::vector<DemoRun> runs_;
  // The last answers already folded (at most kMaxPeriod), then those not yet.
  std::vector<DemoAnswer> pending_;
  std::size_t folded_ = 0;
  std::uint64_t count_ = 0;
};

class DemoPlayer {
 public:
  explicit DemoPlayer(const std::vector<DemoRun>& runs) : runs_(runs) {}
  // The next answer, or nullopt when the demo has no more.
  std::optional<DemoAnswer> next();
  std::uint64_t played() const { return played_; }

 private:
  const std::vector<DemoRun>& runs_;
  std::size_t run_ = 0;
  std::uint64_t playedInRun_ = 0;
  std::array<DemoAnswer, kMaxPeriod> recent_{};
  std::uint64_t played_ = 0;
};

}  // namespace host
