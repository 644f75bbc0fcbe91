// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual clock, the retrace bit of the status register, and waits.
#include "gfx/gfx.h"
#include "pc/clock.h"
#include "support/pc_fixture.h"

namespace {

// Checks the arithmetic that turns virtual microseconds into frames and retraces, then the calls
// that read or move a machine's clock. A frame is 800 * 449 dots at 25175000 a second, about 14268
// microseconds, and its retrace fills the first 64. The first two tests need no machine; those on
// ClockWaits use the fixture's, with a host that notes the retraces it is told of.
TEST(Clock, RetraceStartsFollowTheDotClock) {
  // floor(F * 800 * 449 * 1e6 / 25175000), worked out by hand.
  EXPECT_EQ(pc::retraceStart(0), 0u);
  EXPECT_EQ(pc::retraceStart(1), 14268u);
  EXPECT_EQ(pc::retraceStart(2), 28536u);
  // 25175000 is 1007 * 25000, so here the division comes out even. Adding up a rounded 14268 would
  // give 14367876 and drift from the dot clock.
  EXPECT_EQ(pc::retraceStart(1007), 14368000u);
  EXPECT_EQ(pc::retraceStart(70086), 70086ull * 800 * 449 * 1000000 / 25175000);
}

TEST(Clock, FrameAtAndRetraceWindow) {
  struct Case {
    pc::Micros t;
    pc::Frame frame;
    bool inRetrace;
  };
  const Case cases[] = {{0, 0, true},           {63, 0, true},          {64, 0, false},
                        {14267, 0, false},      {14268, 1, true},       {14268 + 63, 1, true},
                        {14268 + 64, 1, false}, {14368000, 1007, true}, {14368000 - 1, 1006, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(pc::frameAt(c.t), c.frame) << "t=" << c.t;
    EXPECT_EQ(pc::inRetrace(c.t), c.inRetrace) << "t=" << c.t;
  }
  EXPECT_EQ(pc::nextRetraceEdge(0), 64u);
  EXPECT_EQ(pc::nextRetraceEdge(64), 14268u);
  EXPECT_EQ(pc::nextRetraceEdge(14268), 14268u + 64);
}

class ClockWaits : public testpc::PcTest {};

TEST_F(ClockWaits, StatusRegisterBit3FollowsTheClock) {
  EXPECT_TRUE(pc::inp(0x3DA) & 8);
  machine().advanceTo(100);
  EXPECT_FALSE(pc::inp(0x3DA) & 8);
  machine().advanceTo(14268 + 10);
  EXPECT_TRUE(pc::inp(0x3DA) & 8);
}

TEST_F(ClockWaits, WaitRetraceReturnsAtTheStartOfTheNextRetrace) {
  struct Case {
    pc::Micros from;
    pc::Micros returnsAt;
  };
  // From inside a retrace the wait sits out the rest of it and the next gap.
  const Case cases[] = {{0, 14268}, {5000, 14268}, {14268, 28536}, {14268 + 63, 28536}, {14268 + 64, 28536}};
  for (const Case& c : cases) {
    // Powering on again puts the clock back to 0, so a case does not start where the last one
    // ended.
    pc::powerOn(host);
    machine().advanceTo(c.from);
    waitRetrace();
    EXPECT_EQ(machine().now(), c.returnsAt) << "from " << c.from;
  }
}

TEST_F(ClockWaits, TheHostSeesEveryRetraceInOrder) {
  for (int i = 0; i < 5; ++i) waitRetrace();
  // Five waits give six frames, because the clock starts inside retrace 0 and the host is told of
  // that one too.
  EXPECT_EQ(host.retraces, (std::vector<pc::Frame>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ClockWaits, TheBiosWaitMovesTheClockByItsMicroseconds) {
  machine().advanceTo(1000);
  pc::Regs r;
  r.ax = 0x8600;
  // CX is the high word of the wait and DX the low: 3 * 65536 + 3332 = 199940 microseconds.
  r.cx = 3;
  r.dx = 3332;
  pc::int86(0x15, r);
  EXPECT_EQ(machine().now(), 1000u + 199940u);
  // Retraces passed during the wait reach the host.
  EXPECT_EQ(host.retraces.back(), pc::frameAt(200940));
}

}  // namespace
