// SPDX-License-Identifier: GPL-2.0-or-later
// Plays a script into the PC: input to the mouse driver and the keyboard
// buffer, captures to their files, and the user's closing of the program.
#pragma once
#include <cstddef>

#include "host/common/script.h"
#include "pc/machine.h"

namespace host {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(Script script) : script_(std::move(script)) {}

  // Applies, in file order, every event due by `frame` not applied yet.
  // A capture that cannot be written ends the program with status 1; `quit`
  // ends it as the game's own quit does.
  void play(pc::Machine& pc, pc::Frame frame);

  bool finished() const { return next_ == script_.events.size(); }

 private:
  void apply(pc::Machine& pc, const ScriptEvent& event);

  Script script_;
  std::size_t next_ = 0;
};

}  // namespace host
