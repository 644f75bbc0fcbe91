// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/script_player.h"

#include <cstdio>

#include "host/common/capture.h"
#include "host/common/run_game.h"
#include "host/common/state_dump.h"
#include "pc/dos.h"

namespace host {
namespace {

// Walks the script's events in order and applies those that are due to the PC's mouse, keyboard
// and captures. A position in the list is kept between calls, so an event is applied once, and one
// whose frame was skipped is caught up at the next call. A capture that cannot be written ends the
// run here, with the script's line in the message.
[[noreturn]] void captureFailed(const ScriptEvent& event, const std::string& error) {
  endRunWithError("karvosel: script line " + std::to_string(event.line) + ": " + error);
}

}  // namespace

void ScriptPlayer::play(pc::Machine& pc, pc::Frame frame) {
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    // Step past the event first: it may end the program.
    const ScriptEvent& event = script_.events[next_++];
    apply(pc, event);
  }
}

// A capture comes after the input listed before it, even in the same frame.
void ScriptPlayer::apply(pc::Machine& pc, const ScriptEvent& event) {
  std::string error;
  switch (event.kind) {
    case ScriptEvent::Kind::press:
    case ScriptEvent::Kind::release: pc.mouse.setButton(event.button, event.kind == ScriptEvent::Kind::press); break;
    case ScriptEvent::Kind::move: pc.mouse.move(event.x, event.y); break;
    case ScriptEvent::Kind::cursor:
      // The driver's horizontal unit is half a pixel in mode 13h.
      pc.mouse.setPosition(2 * event.x, event.y);
      break;
    case ScriptEvent::Kind::keys:
      for (const pc::Keystroke& k : event.keys) pc.keyboard.push(k);
      break;
    case ScriptEvent::Kind::screenshot:
      if (!writeScreenshot(pc.vga, event.file, error)) captureFailed(event, error);
      break;
    case ScriptEvent::Kind::vga:
      if (!writeVgaDump(pc.vga, event.file, error)) captureFailed(event, error);
      break;
    case ScriptEvent::Kind::state:
      // The variables come from the global `game`, not from `pc`.
      if (!writeTextFile(gameStateJson(game), event.file, error)) captureFailed(event, error);
      break;
    case ScriptEvent::Kind::quit: pc::requestQuit();
  }
}

}  // namespace host
