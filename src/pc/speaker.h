// SPDX-License-Identifier: GPL-2.0-or-later
// Channel 2 of the interval timer (ports 42h, 43h) and the speaker gate of
// port 61h. While bits 0 and 1 of port 61h are both set, the speaker sounds
// at 1193182 / divisor Hz.
#pragma once
#include <cstdint>
#include <optional>

#include "pc/clock.h"
#include "pc/host.h"

namespace pc {

inline constexpr double kTimerClockHz = 1193182.0;

class Speaker {
 public:
  void writeCommand(std::uint8_t value);
  // Returns the tone that a new divisor ended while the gate stayed open.
  std::optional<Tone> writeData(std::uint8_t value, Micros now);
  // Port 61h. Returns the tone that a closing gate (or a new divisor) ended.
  std::optional<Tone> writeGate(std::uint8_t value, Micros now);
  std::uint8_t readGate() const { return port61_; }
  std::uint16_t divisor() const { return divisor_; }
  bool sounding() const { return open_; }

 private:
  bool gateOpen() const { return (port61_ & 3) == 3; }
  std::uint8_t port61_ = 0;
  std::uint16_t latch_ = 0;
  std::uint16_t divisor_ = 0;
  bool highNext_ = false;
  bool open_ = false;
  Micros start_ = 0;
  std::uint16_t startDivisor_ = 0;
};

}  // namespace pc
