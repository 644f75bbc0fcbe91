// SPDX-License-Identifier: GPL-2.0-or-later
// Palettes and fades: each step reads the table back, changes it and waits
// four retraces.
#include "gfx/gfx.h"
#include "support/pc_fixture.h"

namespace {

// Records what entries 7 and 8 show at each retrace while a fade runs, so a test can check the
// whole sequence of colours. SetUp() hooks snapshot() to the host, the fade call lets the retraces
// pass, and steps() reduces the recording to its changes.
class Fade : public testpc::PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    machine().start();
    host.watch = [this](pc::Machine&, pc::Frame) { snapshot(); };
  }
  void snapshot() { seen.push_back({machine().vga.colour(7), machine().vga.colour(8)}); }
  // The distinct colours entry 7 (or 8) showed at the retraces, in order.
  std::vector<std::array<std::uint8_t, 3>> steps(int which) {
    std::vector<std::array<std::uint8_t, 3>> out;
    for (auto& s : seen)
      if (out.empty() || out.back() != s[which]) out.push_back(s[which]);
    return out;
  }
  std::vector<std::array<std::array<std::uint8_t, 3>, 2>> seen;
};

TEST_F(Fade, FadeOutStepsDownByTwoAndDropsToBlackBelowSix) {
  setColor(63, 63, 63, 7);
  setColor(6, 5, 4, 8);
  // The hook records at retraces, so the starting colours are put in by hand as element 0.
  snapshot();
  const pc::Micros start = machine().now();
  fadeOut();
  auto white = steps(0);
  ASSERT_EQ(white.size(), 31u);  // the start, then 30 changes
  EXPECT_EQ(white[1], (std::array<std::uint8_t, 3>{61, 61, 61}));
  // 63 - 2 * 29 = 5; the next step takes a level below six to 0.
  EXPECT_EQ(white[29], (std::array<std::uint8_t, 3>{5, 5, 5}));
  EXPECT_EQ(white[30], (std::array<std::uint8_t, 3>{0, 0, 0}));
  auto dim = steps(1);
  ASSERT_GE(dim.size(), 2u);
  EXPECT_EQ(dim[1], (std::array<std::uint8_t, 3>{4, 0, 0}));
  // 32 steps of four retraces, two steps more than white's 30 changes.
  EXPECT_EQ(pc::frameAt(machine().now()) - pc::frameAt(start), 128u);
}

TEST_F(Fade, FadeInClimbsByTwoAndSnapsWithinFive) {
  Palette target;
  target.red[7] = 63;
  target.green[7] = 10;
  target.blue[7] = 5;
  target.red[8] = 20;  // entry 8 starts brighter than its target
  setColor(0, 0, 0, 7);
  setColor(40, 40, 40, 8);
  snapshot();
  fadeIn(target);
  auto s = steps(0);
  ASSERT_GE(s.size(), 5u);
  EXPECT_EQ(s[1], (std::array<std::uint8_t, 3>{2, 2, 5}));
  EXPECT_EQ(s[2], (std::array<std::uint8_t, 3>{4, 4, 5}));
  EXPECT_EQ(s[3], (std::array<std::uint8_t, 3>{6, 6, 5}));
  // Green snaps from 6, four short of 10; at 4 it was six short and still climbed by two.
  EXPECT_EQ(s[4], (std::array<std::uint8_t, 3>{8, 10, 5}));
  EXPECT_EQ(s.back(), (std::array<std::uint8_t, 3>{63, 10, 5}));
  EXPECT_EQ(s.size(), 31u);  // 0, 2, ..., 58, 63
  auto bright = steps(1);
  // A level above its target drops to it in one step, with no gradual descent.
  ASSERT_EQ(bright.size(), 2u);
  EXPECT_EQ(bright[1], (std::array<std::uint8_t, 3>{20, 0, 0}));
}

TEST_F(Fade, NothingButTheTitleBlackeningTouchesEntry255) {
  setColor(1, 2, 3, 255);
  Palette p;
  for (int i = 0; i < 255; ++i) p.red[i] = p.green[i] = p.blue[i] = 40;
  setPalette(p);
  fadeOut();
  fadeIn(p);
  EXPECT_EQ(machine().vga.colour(255), (std::array<std::uint8_t, 3>{1, 2, 3}));
  // Entry 254 shows that the fades did reach the neighbour of the entry they must leave alone.
  EXPECT_EQ(machine().vga.colour(254), (std::array<std::uint8_t, 3>{40, 40, 40}));
}

}  // namespace
