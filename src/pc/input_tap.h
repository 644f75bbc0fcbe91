// SPDX-License-Identifier: GPL-2.0-or-later
// A tap on every answer that the program's input calls receive: keyboard
// tests and reads, kbhit/getch, mouse position and buttons, motion
// counters, one answer a call. A recorder keeps them; a player gives them
// back in place of the devices, so the program sees exactly the same input
// at the same moments again.
#pragma once
#include <cstdint>
#include <optional>

namespace pc {

enum class InputPoll : std::uint8_t {
  keyTest = 1,  // INT 16h function 01h: 0 when empty, else 10000h | keystroke
  keyRead = 2,  // INT 16h function 00h: a waited answer of the keystroke word
  shiftFlags = 3,
  mouseState = 4,   // INT 33h function 03h: buttons << 32 | x << 16 | y
  mouseMotion = 5,  // INT 33h function 0Bh: dx << 16 | dy (16-bit each)
  kbhit = 6,
  getch = 7,  // a waited answer of the character
};

// The answer of a call that waits until input is there (INT 16h function
// 00h, getch): how many retrace edges it waited, then the value in the low
// 16 bits. A replay waits as long again.
inline constexpr int kWaitedShift = 16;
inline constexpr std::uint64_t waitedAnswer(std::uint64_t edges, std::uint16_t value) {
  return edges << kWaitedShift | value;
}
// Given in a replay to a waiting call that the recording never saw return
// (the run ended while it waited): the call waits on until the run ends.
inline constexpr std::uint64_t kNeverAnswered = UINT64_MAX;
inline constexpr bool waits(InputPoll poll) { return poll == InputPoll::keyRead || poll == InputPoll::getch; }

class InputTap {
 public:
  virtual ~InputTap() = default;
  // While replaying: the recorded answer, used instead of the devices (which
  // are then left untouched). Otherwise nullopt.
  virtual std::optional<std::uint64_t> replay(InputPoll poll) = 0;
  // The answer the program received (not called for replayed answers).
  virtual void record(InputPoll poll, std::uint64_t answer) = 0;
};

}  // namespace pc
