// SPDX-License-Identifier: GPL-2.0-or-later
// The front end without window or sound: the PC runs on its virtual clock as
// fast as it can, input comes from a script, and the script's captures and
// the tone log are the only output besides the game's own messages.
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "host/common/frame_hook.h"
#include "host/common/options.h"
#include "host/common/script.h"
#include "host/common/script_player.h"
#include "pc/host.h"

namespace host {

class HeadlessHost final : public pc::Host {
 public:
  // Takes the frame limit and the tone log from `options`. Throws
  // std::runtime_error when the tone log cannot be created.
  HeadlessHost(Script script, const Options& options, FrameHook hook = {});

  // On the virtual clock alone nothing is waited for or caught up with,
  // and there is no window to open and no sound to start.
  void waitUntil(pc::Machine&, pc::Micros) override {}
  void beforeInput(pc::Machine&) override {}
  void videoMode(pc::Machine&, std::uint8_t) override {}
  void toneStart(pc::Machine&, std::uint16_t) override {}
  // Applies the script's events due at this frame, then stops the run at
  // the frame limit with status 3.
  void retrace(pc::Machine& pc, pc::Frame frame) override;
  void tone(pc::Machine& pc, const pc::Tone& t) override;

 private:
  ScriptPlayer player_;
  std::uint64_t maxFrames_;
  FrameHook hook_;
  std::string toneLogName_;
  std::ofstream toneLog_;
};

// The whole headless program: reads the script, runs the game (with the
// options' demo, if any) and returns the exit status (2 for a bad script or
// a demo refused, 1 when an output cannot be created or a replay leaves
// sync). `hook`, if given, goes to the host.
int runHeadless(const Options& options, FrameHook hook = {});

}  // namespace host
