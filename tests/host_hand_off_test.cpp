// SPDX-License-Identifier: GPL-2.0-or-later
// What the window and the page hand the PC the same way: the buttons held
// as the game froze, let go, and the speaker's tones as a sound's gate.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/common/button_latch.h"
#include "host/common/tone_gate.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace {

using host::ButtonLatch;

TEST(HeldButtons, AFreezeLetsGoOfWhatTheDriverHoldsAfterItsMinimum) {
  pc::Mouse mouse;
  ButtonLatch latch;
  std::array<int, ButtonLatch::kButtons> changes{};
  auto deliver = [&](pc::Micros now) {
    latch.deliver(now, [&](int bit, bool down) {
      mouse.setButton(bit, down);
      ++changes[static_cast<std::size_t>(bit)];
    });
  };
  const pc::Micros t0 = 1000;
  latch.press(0, true);
  latch.press(2, true);
  deliver(t0);
  ASSERT_EQ(mouse.buttons(), 5);
  // The game freezes a moment after the press: the click still lasts its
  // minimum, then both let go; the right button, never held, is untouched.
  latch.releaseHeld(mouse);
  deliver(t0 + 1);
  EXPECT_EQ(mouse.buttons(), 5);
  deliver(t0 + ButtonLatch::kMinHold);
  EXPECT_EQ(mouse.buttons(), 0);
  EXPECT_EQ(changes, (std::array<int, 3>{2, 0, 2}));
  // The hand's own release, come late, changes nothing more.
  latch.press(0, false);
  deliver(t0 + 3 * ButtonLatch::kMinHold);
  EXPECT_EQ(changes[0], 2);
  // Nothing held at the next freeze: nothing to let go.
  latch.releaseHeld(mouse);
  deliver(t0 + 5 * ButtonLatch::kMinHold);
  EXPECT_EQ(changes, (std::array<int, 3>{2, 0, 2}));
}

// A front end's sound as the window and the page drive it.
class GateHost final : public pc::NullHost {
 public:
  struct Gate {
    pc::Micros at;
    std::uint16_t divisor;
    bool operator==(const Gate&) const = default;
  };
  std::vector<Gate> gates;

  void toneStart(pc::Machine& pc, std::uint16_t divisor) override { gates.push_back({pc.now(), divisor}); }
  void tone(pc::Machine& pc, const pc::Tone&) override {
    host::gateAfterTone(pc, [this](pc::Micros at, std::uint16_t divisor) { gates.push_back({at, divisor}); });
  }
};

TEST(ToneGate, ClosesOnlyWhenTheSpeakerFallsSilent) {
  GateHost host;
  pc::Machine pc(host);
  auto divisor = [&](std::uint16_t d) {
    pc.out(0x43, 0xB6);
    pc.out(0x42, static_cast<std::uint8_t>(d));
    pc.out(0x42, static_cast<std::uint8_t>(d >> 8));
  };
  divisor(1000);
  pc.advanceTo(100);
  pc.out(0x61, 3);
  // A new pitch with the gate open ends one tone and starts the next at
  // once: the sound's gate goes from one pitch to the other, never shut.
  pc.advanceTo(200);
  divisor(2000);
  pc.advanceTo(300);
  pc.out(0x61, 0);
  // A pitch set while silent sounds nothing.
  pc.advanceTo(400);
  divisor(3000);
  using G = GateHost::Gate;
  EXPECT_EQ(host.gates, (std::vector<G>{G{100, 1000}, G{200, 2000}, G{300, 0}}));
}

}  // namespace
