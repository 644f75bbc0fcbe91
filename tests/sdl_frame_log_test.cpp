// SPDX-License-Identifier: GPL-2.0-or-later
// The window benchmark's frame log: a line for every retrace, at the moment
// the window gave that retrace once it had passed, in the format that
// scripts/bench-window.sh reads; a log that cannot be written says why.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "host/sdl/frame_log.h"
#include "pc/machine.h"
#include "support/files.h"

namespace {

using namespace std::chrono_literals;
using host::window::RetraceMoment;
using Clock = host::Pacer::Clock;

const Clock::time_point kStart = Clock::time_point{} + 1000s;

// Like the window: the moments of a retrace are known once it has passed.
class PacedHost final : public pc::NullHost {
 public:
  struct Moments {
    std::chrono::microseconds came;  // after kStart
    std::chrono::microseconds late;
  };
  explicit PacedHost(std::vector<Moments> moments) : moments_(std::move(moments)) {}
  void retrace(pc::Machine&, pc::Frame frame) override {
    const Moments& m = moments_.at(frame);
    latest = {kStart + m.came, kStart + m.came - m.late};
  }
  RetraceMoment latest;

 private:
  std::vector<Moments> moments_;
};

TEST(FrameLog, HoldsEveryRetraceAtTheMomentTheWindowGaveIt) {
  // Shown when due, shown late, passed ahead of the host's clock.
  PacedHost window({{250us, 0us}, {14600us, 330us}, {27900us, -640us}});
  host::window::FrameLog log(window, window.latest, kStart);
  pc::Machine machine(log);
  for (pc::Frame f = 0; f < 3; ++f) log.retrace(machine, f);

  testfiles::ScratchDir scratch;
  const std::string path = (scratch.path() / "frames.txt").string();
  std::string error;
  ASSERT_TRUE(log.save(path, error)) << error;
  EXPECT_EQ(testfiles::readText(path), "# frame at_us late_us\n0 250 0\n1 14600 330\n2 27900 -640\n");
}

TEST(FrameLog, ALogThatCannotBeWrittenSaysWhy) {
  PacedHost window({});
  host::window::FrameLog log(window, window.latest, kStart);
  testfiles::ScratchDir scratch;
  std::string error;
  EXPECT_FALSE(log.save((scratch.path() / "missing" / "frames.txt").string(), error));
  EXPECT_NE(error, "");
}

}  // namespace
