// SPDX-License-Identifier: GPL-2.0-or-later
// The pad's way of typing while the game waits for keys (the high-score
// entry, the win's last key): up and down turn through the letters, and the
// front end shows the one picked over the picture.
#pragma once
#include <string>
#include <string_view>

#include "pc/clock.h"

namespace host {

class LetterPicker {
 public:
  // What the picker turns through, in order, round at either end.
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
  // A direction held turns on by itself after this, then once every
  // kRepeatEvery, as a key held does.
  static constexpr pc::Micros kRepeatAfter = 400'000;
  static constexpr pc::Micros kRepeatEvery = 100'000;

  // Up and down as held at virtual time `now`: each press turns one letter
  // (up to the next, down to the one before), a hold turns on.
  void step(bool up, bool down, pc::Micros now);
  // Back at the first letter, nothing held (a new wait for keys).
  void reset();
  char letter() const { return kLetters[at_]; }
  // What the front end shows: the letter between arrows, and the buttons.
  std::string label() const;

 private:
  void turn(int by);
  std::size_t at_ = 0;
  int held_ = 0;  // the direction held: 1 up, -1 down, 0 none
  pc::Micros next_ = 0;
};

}  // namespace host
