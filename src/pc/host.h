// SPDX-License-Identifier: GPL-2.0-or-later
// What a front end provides to the virtual PC. The PC calls it from the
// game's own thread; it never calls into the game.
#pragma once
#include <cstdint>

#include "pc/clock.h"

namespace pc {

class Machine;

// One tone of the speaker: the timer 2 gate was open from `start` for
// `duration` us at the given divisor (frequency 1193182 / divisor Hz).
struct Tone {
  Micros start = 0;
  std::uint16_t divisor = 0;
  Micros duration = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // Every call is for each front end to answer, even with nothing: a call
  // the PC learns later does not build until each of them has.
  //
  // The clock is about to move forward to t. A real-time front end sleeps
  // until then (pumping its events); a headless one returns at once.
  virtual void waitUntil(Machine& pc, Micros t) = 0;
  // The game is about to read the keyboard or the mouse at pc.now(). A
  // real-time front end that let the clock run ahead while nothing could
  // be seen or heard catches up with it first.
  virtual void beforeInput(Machine& pc) = 0;
  // The clock has just reached the start of retrace `frame`: present the
  // display and deliver the input that is due at this frame.
  virtual void retrace(Machine& pc, Frame frame) = 0;
  // The speaker has finished a tone.
  virtual void tone(Machine& pc, const Tone& t) = 0;
  // The speaker gate has just opened at this divisor (real-time sound may
  // start it now; the finished tone still arrives through tone()).
  virtual void toneStart(Machine& pc, std::uint16_t divisor) = 0;
  // The video mode has changed (13h: graphics, 3: text).
  virtual void videoMode(Machine& pc, std::uint8_t mode) = 0;
};

// A host that does nothing: for tools and tests that only need the devices.
// A test's host that watches a call or two derives from it.
class NullHost : public Host {
 public:
  void waitUntil(Machine&, Micros) override {}
  void beforeInput(Machine&) override {}
  void retrace(Machine&, Frame) override {}
  void tone(Machine&, const Tone&) override {}
  void toneStart(Machine&, std::uint16_t) override {}
  void videoMode(Machine&, std::uint8_t) override {}
};

}  // namespace pc
