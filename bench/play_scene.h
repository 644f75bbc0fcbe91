// SPDX-License-Identifier: GPL-2.0-or-later
// The busiest frame of play, set up by hand over the built data file: level
// 8 with its 13 rocks in flight, a shot always climbing, the shield held,
// the starfield falling. The benchmarks and the instruction count both play
// it, one main-loop pass at a time.
#pragma once
#include <cstdint>

#include "pc/host.h"

namespace bench {

// Counts retraces. While a frame of play runs it ends the program
// (pc::ProgramExit) when the frame waits for more than a few: a frame waits
// for one, so the game has gone into a screen of its own, which would wait
// for a click for ever.
class FrameHost final : public pc::NullHost {
 public:
  void retrace(pc::Machine& pc, pc::Frame frame) override;
  void frameStarts() {
    inFrame = true;
    sinceFrameStart = 0;
  }
  void frameEnds() { inFrame = false; }
  std::uint64_t retraces = 0;

 private:
  bool inFrame = false;
  std::uint64_t sinceFrameStart = 0;
};

FrameHost& frameHost();

// Powers the PC on, runs the game's one-time set-up and loads every slot of
// play, then places the level-8 field. Once is enough; later calls return.
void setUpPlayScene();

// One pass of the main loop, the steps in the loop's own order, with the
// mouse moving and the right button held. Afterwards the scene is kept as
// it was: shield energy, time left and a shot in flight are topped up, as
// a player holding the shield and firing at once could not do.
void playFrame();

// Releases the slots and powers the PC off.
void tearDownPlayScene();

}  // namespace bench
