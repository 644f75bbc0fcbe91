// SPDX-License-Identifier: GPL-2.0-or-later
// The BIOS keyboard buffer behind INT 16h: a FIFO of keystrokes, each a scan
// code and a character, holding at most 15 (the BIOS's 16-word ring).
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

namespace pc {

struct Keystroke {
  std::uint8_t scan = 0;
  std::uint8_t ch = 0;
  std::uint16_t word() const { return static_cast<std::uint16_t>(scan << 8 | ch); }
};

class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  // A key press from the host. A full buffer drops it, as the BIOS does.
  bool push(Keystroke k);
  std::optional<Keystroke> peek() const;
  std::optional<Keystroke> pop();
  std::size_t size() const { return buffer_.size(); }

  // The shift-flag byte of INT 16h function 02h.
  std::uint8_t shiftFlags = 0;

 private:
  std::deque<Keystroke> buffer_;
};

}  // namespace pc
