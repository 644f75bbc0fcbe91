// SPDX-License-Identifier: GPL-2.0-or-later
// Tones: the timer divisor, the gate of port 61h and the BIOS wait.
#include "dev/dev.h"
#include "support/pc_fixture.h"

namespace {

class SpeakerTones : public testpc::PcTest {};

TEST_F(SpeakerTones, ATonePlaysForItsDurationAtItsDivisor) {
  struct Case {
    std::uint16_t divisor;
    std::int32_t micros;
  };
  for (const Case c : {Case{1200, 10000}, Case{6818, 199940}, Case{400, 10000}, Case{0x1234, 70000}}) {
    // The host collects tones across the loop, so the list is emptied to leave just this case's
    // tone.
    host.tones.clear();
    const pc::Micros start = machine().now();
    playTone(c.divisor, c.micros);
    ASSERT_EQ(host.tones.size(), 1u) << c.divisor;
    EXPECT_EQ(host.tones[0].start, start);
    EXPECT_EQ(host.tones[0].divisor, c.divisor);
    EXPECT_EQ(host.tones[0].duration, static_cast<pc::Micros>(c.micros));
    // playTone returns only when the tone is over, with the clock moved by exactly its duration.
    EXPECT_EQ(machine().now(), start + static_cast<pc::Micros>(c.micros));
    EXPECT_FALSE(machine().speaker.sounding());
  }
}

TEST_F(SpeakerTones, Port61IsRestoredNotCleared) {
  // Bits 0 and 1 drive the speaker. 0x03 would catch code that just clears them afterwards; 0x30
  // and 0xFC would catch code that writes zero to the whole port.
  for (std::uint8_t before : {0x00, 0x30, 0x03, 0xFC}) {
    pc::outp(0x61, before);
    playTone(1200, 10000);
    EXPECT_EQ(pc::inp(0x61), before);
  }
}

TEST_F(SpeakerTones, RetracesKeepComingDuringATone) {
  playTone(6818, 199940);
  // 199940 us hold fourteen retrace starts after power-on's.
  EXPECT_EQ(host.retraces.size(), 15u);
  // Frames count from 0, so the fifteenth retrace is number 14.
  EXPECT_EQ(host.retraces.back(), 14u);
}

}  // namespace
