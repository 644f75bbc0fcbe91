// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/pad_buttons.h"

#include "host/common/keys.h"

namespace host {

namespace {
// Turns successive looks at the pad into button changes and keystrokes by comparing each look with
// state kept from earlier ones. A look falls into the first case that fits: no pad, frozen,
// waiting for keys, or play. The first three let go of both mouse buttons, so neither stays down
// when play stops.
constexpr int kLeftButton = 0, kRightButton = 1;

pc::Keystroke named(const char* name) { return keyByName(name).value_or(pc::Keystroke{}); }
}  // namespace

void PadButtons::holdButton(PadTurn& turn, int bit, bool& held, bool want) {
  if (want == held) return;
  held = want;
  turn.buttons.emplace_back(bit, want);
}

void PadButtons::watchBack(PadTurn& turn, bool back, pc::Micros now) {
  if (!back) {
    backSince_.reset();
    backDone_ = false;
    return;
  }
  if (!backSince_) backSince_ = now;
  // Back first seen down at 2,000,000 gives Esc at the first look from 3,000,000 on, and backDone_
  // stops a repeat while it stays down.
  if (!backDone_ && now - *backSince_ >= kBackHoldForEsc) {
    backDone_ = true;
    turn.keys.push_back(named("esc"));
  }
}

PadTurn PadButtons::step(const PadState& s, const PadMoment& m) {
  PadTurn turn;
  const PadState was = last_;
  // Stored before any early return, so a Start held from one case into another counts as one
  // press.
  last_ = s;
  const bool startPressed = s.start && !was.start;
  turn.pulledOut = s.pads < was.pads;
  if (s.pads == 0) {
    holdButton(turn, kLeftButton, fire_, false);
    holdButton(turn, kRightButton, shield_, false);
    backSince_.reset();
    picking_ = false;
    return turn;
  }
  if (m.frozen) {
    // Only Start goes on; whatever else is held waits for a press of its
    // own once the game runs.
    holdButton(turn, kLeftButton, fire_, false);
    holdButton(turn, kRightButton, shield_, false);
    // Back still held after the freeze is timed afresh.
    backSince_.reset();
    picking_ = false;
    turn.togglePause = startPressed;
    return turn;
  }
  watchBack(turn, s.back, m.now);
  if (m.waitingForKeys) {
    // The picker starts over only on entering this case, not at every look.
    if (!picking_) picker_.reset();
    picking_ = true;
    holdButton(turn, kLeftButton, fire_, false);
    holdButton(turn, kRightButton, shield_, false);
    picker_.step(s.up || s.stickY < -kStickPicks, s.down || s.stickY > kStickPicks, m.now);
    if (s.a && !was.a) {
      if (const auto k = keyForChar(picker_.letter())) turn.keys.push_back(*k);
    }
    if (s.b && !was.b) turn.keys.push_back(named("backspace"));
    if (startPressed) turn.keys.push_back(named("enter"));
    return turn;
  }
  picking_ = false;
  holdButton(turn, kLeftButton, fire_, s.a || s.rightTrigger >= kTriggerPressed);
  holdButton(turn, kRightButton, shield_, s.b || s.leftTrigger >= kTriggerPressed);
  turn.togglePause = startPressed;
  return turn;
}

}  // namespace host
