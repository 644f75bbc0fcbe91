// SPDX-License-Identifier: GPL-2.0-or-later
#include "pc/keyboard.h"

namespace pc {

// Keeps keystrokes in arrival order: push adds at the back, peek and pop take from the front, and
// an empty buffer gives nullopt.
bool Keyboard::push(Keystroke k) {
  if (buffer_.size() >= kCapacity) return false;
  buffer_.push_back(k);
  return true;
}

std::optional<Keystroke> Keyboard::peek() const {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.front();
}

std::optional<Keystroke> Keyboard::pop() {
  if (buffer_.empty()) return std::nullopt;
  const Keystroke k = buffer_.front();
  buffer_.pop_front();
  return k;
}

}  // namespace pc
