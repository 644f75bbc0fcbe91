// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/letter_picker.h"

namespace host {

// Turns held directions into steps round the letters: a new direction turns at once and sets the
// first repeat; both or neither ends the hold.
void LetterPicker::step(bool up, bool down, pc::Micros now) {
  const int want = up == down ? 0 : (up ? 1 : -1);
  if (want == 0) {
    held_ = 0;
    return;
  }
  if (want != held_) {
    held_ = want;
    next_ = now + kRepeatAfter;
    turn(want);
    return;
  }
  // A late call catches up: pressed at 0, next called at 600,000, it turns three times.
  while (now >= next_) {
    next_ += kRepeatEvery;
    turn(want);
  }
}

void LetterPicker::reset() {
  at_ = 0;
  held_ = 0;
}

void LetterPicker::turn(int by) {
  const std::size_t n = kLetters.size();
  // Adding n keeps the sum from going below zero: down from 0 gives 36 % 37 = 36, the space.
  at_ = (at_ + static_cast<std::size_t>(static_cast<int>(n) + by)) % n;
}

std::string LetterPicker::label() const {
  // The ROM font's arrows up (18h) and down (19h).
  const char shown = letter() == ' ' ? '_' : letter();
  return std::string("\x18 ") + shown + " \x19  A:type B:erase Start:done";
}

}  // namespace host
