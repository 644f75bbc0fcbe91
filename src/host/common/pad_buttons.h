// SPDX-License-Identifier: GPL-2.0-or-later
// The pad's buttons as the PC's devices: A or the right trigger is the
// mouse's left button (fire, a click in the menus), B or the left trigger
// its right button (the shield), Start pauses and goes on as P does, and
// Back held for a second is Esc. While the game waits for keys alone the
// letter picker takes the pad: A types the letter picked, B is Backspace,
// Start is Enter.
// Port: the DOS game knew only the mouse and the keyboard; a pad plays
// through their devices, so the game, its clock and its demos never know.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "host/common/letter_picker.h"
#include "host/common/pad_state.h"
#include "pc/clock.h"
#include "pc/keyboard.h"

namespace host {

// How long Back is held for an Esc: long enough that a slip never ends a
// game.
inline constexpr pc::Micros kBackHoldForEsc = 1'000'000;
// A trigger pressed this far (of its travel) is a button held.
inline constexpr double kTriggerPressed = 0.5;
// In the letter picker the stick pushed this far up or down turns the
// letters, as the d-pad does.
inline constexpr double kStickPicks = 0.5;

// Where the game is, as the front end sees it.
struct PadMoment {
  pc::Micros now = 0;           // the virtual clock
  bool waitingForKeys = false;  // the PC saw the game wait for keys alone
  bool frozen = false;          // paused, or the window or page without the focus
};

// What the front end does with the pad's latest look.
struct PadTurn {
  std::vector<std::pair<int, bool>> buttons;  // the driver's button bit, down
  std::vector<pc::Keystroke> keys;
  bool togglePause = false;
  bool pulledOut = false;  // a pad went: the game pauses, as without the focus
};

class PadButtons {
 public:
  // The pad as it is now; call it at every look, frozen or not.
  PadTurn step(const PadState& s, const PadMoment& m);
  // Whether the letter picker is up (a pad is in and the game, running,
  // waits for keys), and its letter.
  bool picking() const { return picking_; }
  const LetterPicker& picker() const { return picker_; }

 private:
  void holdButton(PadTurn& turn, int bit, bool& held, bool want);
  void watchBack(PadTurn& turn, bool back, pc::Micros now);

  PadState last_;
  bool fire_ = false, shield_ = false;  // as the driver was told
  std::optional<pc::Micros> backSince_;
  bool backDone_ = false;
  bool picking_ = false;
  LetterPicker picker_;
};

}  // namespace host
