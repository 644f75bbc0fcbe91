// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual clock against the host's: no drift, freezing, letting go of
// lost time.
#include <gtest/gtest.h>

#include "host/common/pacer.h"

namespace {

using host::Pacer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(SdlPacer, RetracesFallDueWithoutDriftOverHours) {
  Pacer p;
  const auto t0 = Pacer::Clock::time_point{} + std::chrono::hours(5);
  p.anchor(t0, pc::retraceStart(0));
  // Three hours of frames at 70.086 a second.
  const pc::Frame frames = 3ULL * 3600 * 70086 / 1000;
  EXPECT_EQ(p.due(pc::retraceStart(frames)) - t0, microseconds(pc::retraceStart(frames)));
  EXPECT_EQ(p.due(pc::retraceStart(frames)) - p.due(pc::retraceStart(frames - 1)),
            microseconds(pc::retraceStart(frames) - pc::retraceStart(frames - 1)));
  // Anchored later in the run, it counts from there.
  Pacer q;
  q.anchor(t0, 1'000'000);
  EXPECT_EQ(q.due(1'014'268) - t0, microseconds(14268));
}

TEST(SdlPacer, FrozenTimeIsLeftOut) {
  Pacer p;
  const auto t0 = Pacer::Clock::time_point{} + std::chrono::hours(1);
  p.anchor(t0, 0);
  p.freeze(t0 + milliseconds(100));
  p.freeze(t0 + milliseconds(200));  // already frozen: the first moment counts
  EXPECT_TRUE(p.frozen());
  p.thaw(t0 + milliseconds(1100));
  EXPECT_FALSE(p.frozen());
  // 100 ms of play, a second frozen, then virtual 150 ms is due 50 ms later.
  EXPECT_EQ(p.due(150'000), t0 + milliseconds(1150));
  p.thaw(t0 + milliseconds(5000));  // not frozen: no effect
  EXPECT_EQ(p.due(150'000), t0 + milliseconds(1150));
}

TEST(SdlPacer, CatchesUpSmallLagsAndLetsGoOfLargeOnes) {
  Pacer p;
  const auto t0 = Pacer::Clock::time_point{} + std::chrono::hours(1);
  p.anchor(t0, 0);
  // 50 ms late: the next frames come sooner until the game is on time.
  EXPECT_FALSE(p.settle(t0 + milliseconds(64), 14'268));
  EXPECT_EQ(p.due(28'536), t0 + microseconds(28'536));
  // Half a second late (the machine was busy): the lost time is let go.
  const auto late = t0 + milliseconds(600);
  EXPECT_TRUE(p.settle(late, 100'000));
  EXPECT_EQ(p.due(100'000), late);
  EXPECT_EQ(p.due(114'268), late + microseconds(14'268));
}

}  // namespace
