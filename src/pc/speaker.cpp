// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/speaker.h"

namespace pc {

void Speaker::writeCommand(std::uint8_t value) {
  // Only channel 2 with low byte then high byte is modelled; any command
  // for it restarts the byte sequence.
  if ((value >> 6) == 2) highNext_ = false;
}

std::optional<Tone> Speaker::writeData(std::uint8_t value, Micros now) {
  if (!highNext_) {
    latch_ = value;
    highNext_ = true;
    return std::nullopt;
  }
  highNext_ = false;
  divisor_ = static_cast<std::uint16_t>(latch_ | value << 8);
  if (!open_ || divisor_ == startDivisor_) return std::nullopt;
  // A new pitch while the speaker sounds ends one tone and starts another.
  Tone ended{start_, startDivisor_, now - start_};
  start_ = now;
  startDivisor_ = divisor_;
  return ended.duration > 0 ? std::optional<Tone>(ended) : std::nullopt;
}

std::optional<Tone> Speaker::writeGate(std::uint8_t value, Micros now) {
  port61_ = value;
  if (gateOpen() && !open_) {
    open_ = true;
    start_ = now;
    startDivisor_ = divisor_;
    return std::nullopt;
  }
  if (!gateOpen() && open_) {
    open_ = false;
    if (now > start_) return Tone{start_, startDivisor_, now - start_};
  }
  return std::nullopt;
}

}  // namespace pc
