// SPDX-License-Identifier: GPL-2.0-or-later
// The pad as mouse motion, mouse buttons and keystrokes: the stick's curve
// and dead zone, the d-pad's speed, the buttons, Back held for Esc and the
// letter picker.
#include <gtest/gtest.h>

#include <string>

#include "host/common/keys.h"
#include "host/common/letter_picker.h"
#include "host/common/pad_buttons.h"
#include "host/common/pad_motion.h"
#include "host/common/pad_state.h"
#include "pc/clock.h"

namespace {

using host::PadButtons;
using host::PadMoment;
using host::PadMotion;
using host::PadState;
using host::PadTurn;

// One pad plugged in and at rest. A default PadState has no pads at all, which the button tests
// use for a pad pulled out.
PadState pad() {
  PadState s;
  s.pads = 1;
  return s;
}

// The mickeys of `frames` retraces held as `s`, added up.
host::Mickeys held(PadMotion& m, const PadState& s, int frames) {
  // Each step gives whole mickeys only and the fraction stays in the PadMotion, so the sum shows
  // whether fractions are carried from one retrace to the next.
  host::Mickeys sum;
  for (int i = 0; i < frames; ++i) {
    const host::Mickeys one = m.step(s);
    sum.dx += one.dx;
    sum.dy += one.dy;
  }
  return sum;
}

// Several pads play as one: any one's button holds, the stick pushed
// furthest steers, whichever pad it is on.
TEST(PadState, PadsInTogetherPlayAsOne) {
  PadState left, right, all;
  left.stickX = -0.3;
  left.a = true;
  left.leftTrigger = 0.7;
  right.stickX = 0.2;
  right.stickY = 0.6;
  right.back = true;
  right.leftTrigger = 0.4;
  right.rightTrigger = 0.9;
  host::addPad(all, left);
  EXPECT_EQ(all.stickX, -0.3) << "the first pad's stick, however little it is pushed";
  host::addPad(all, right);
  EXPECT_EQ(all.pads, 2);
  // What counts is the length of the push, not one axis: the right stick reaches about 0.63
  // against 0.3, so its x of 0.2 replaces the larger -0.3 of the left one.
  EXPECT_EQ(all.stickX, 0.2) << "the stick pushed furthest, both of its axes";
  EXPECT_EQ(all.stickY, 0.6);
  EXPECT_TRUE(all.a && all.back) << "each pad's buttons";
  EXPECT_FALSE(all.b || all.start || all.up);
  // Each trigger takes the larger reading on its own, so the two values may come from different
  // pads.
  EXPECT_EQ(all.leftTrigger, 0.7);
  EXPECT_EQ(all.rightTrigger, 0.9);
  host::addPad(all, PadState{});
  EXPECT_EQ(all.pads, 3);
  EXPECT_EQ(all.stickX, 0.2) << "a pad at rest steers nothing away";
}

TEST(PadMotion, StickRateRestsInTheDeadZoneThenRisesWithItsSquare) {
  struct Case {
    double deflection, rate;
  };
  // The zone ends at 0.2 and the top rate is 8 mickeys a retrace. For 0.6: (0.4 / 0.8) squared is
  // 0.25, times 8 gives 2. The sign is dropped, so the rate is a magnitude, and the direction has
  // to be applied by the caller.
  const Case cases[] = {
      {0.0, 0.0}, {0.1, 0.0}, {-0.2, 0.0}, {0.2001, 0.0},  // resting, and the edge of the zone
      {0.4, 0.5}, {0.6, 2.0}, {-0.6, 2.0}, {0.8, 4.5},     // (beyond / 0.8)^2 of the top rate
      {1.0, 8.0}, {1.5, 8.0},                              // a pad that reads past its reach
  };
  // The tolerance lets 0.2001 pass as 0: its true rate is about 0.000000125.
  for (const Case& c : cases) EXPECT_NEAR(host::stickRate(c.deflection), c.rate, 1e-6) << c.deflection;
}

TEST(PadMotion, HeldStickAndDpadAddUpToTheirRatesTimesTheSpeed) {
  struct Case {
    const char* what;
    double stickX, stickY;
    bool left, right, up, down;
    double speed;
    int frames, dx, dy;
  };
  // Slow aim: 0.3 gives 0.125 a retrace, so 640 retraces make 80. Diagonal: the push (0.6, 0.8)
  // has length 1, so the full rate of 8 is split along it, 4.8 and 6.4 a retrace. The d-pad moves
  // 2.5 a retrace on each axis, so a diagonal there is not slowed, and opposite directions cancel
  // out.
  const Case cases[] = {
      {"resting stick", 0.15, -0.1, false, false, false, false, 1.0, 700, 0, 0},
      {"slow aim adds up its fractions", 0.3, 0.0, false, false, false, false, 1.0, 640, 80, 0},
      {"full stick crosses fast", 1.0, 0.0, false, false, false, false, 1.0, 40, 320, 0},
      {"full stick left", -1.0, 0.0, false, false, false, false, 1.0, 10, -80, 0},
      {"diagonal steers straight", 0.6, 0.8, false, false, false, false, 1.0, 10, 48, 64},
      {"d-pad right", 0.0, 0.0, false, true, false, false, 1.0, 128, 320, 0},
      {"d-pad up and left", 0.0, 0.0, true, false, true, false, 1.0, 4, -10, -10},
      {"d-pad both ways", 0.0, 0.0, true, true, false, false, 1.0, 50, 0, 0},
      {"pad speed 2", 1.0, 0.0, false, false, false, false, 2.0, 10, 160, 0},
      {"pad speed half, d-pad", 0.0, 0.0, false, false, false, true, 0.5, 8, 0, 10},
  };
  for (const Case& c : cases) {
    // A new PadMotion for each case, so that no fraction is left over from the one before.
    PadMotion m;
    m.setSpeed(c.speed);
    PadState s = pad();
    s.stickX = c.stickX, s.stickY = c.stickY;
    s.left = c.left, s.right = c.right, s.up = c.up, s.down = c.down;
    const host::Mickeys sum = held(m, s, c.frames);
    EXPECT_EQ(sum.dx, c.dx) << c.what;
    EXPECT_EQ(sum.dy, c.dy) << c.what;
  }
}

TEST(PadMotion, ClearedFractionsLeaveNoCreep) {
  PadMotion m;
  m.setSpeed(1.0);
  PadState s = pad();
  s.stickX = 0.3;  // an eighth of a mickey a retrace
  // Seven retraces make 0.875, just short of a mickey. Without the clearing, the first retrace
  // after it would complete one; with it, the count starts again and the eighth retrace does.
  EXPECT_EQ(held(m, s, 7).dx, 0);
  m.clearFractions();
  EXPECT_EQ(held(m, s, 7).dx, 0);
  EXPECT_EQ(held(m, s, 1).dx, 1);
}

// A pad looked at through a run of moments: each look's turn kept.
struct PadRun {
  // The buttons remember what was held at the last look, so their answers are changes and not
  // states. The tests set the moment between looks: the time, whether the game is frozen and
  // whether it waits for keys.
  PadButtons buttons;
  PadMoment at;
  PadTurn look(const PadState& s) { return buttons.step(s, at); }
};

TEST(PadButtons, FaceButtonsAndTriggersHoldTheMouseButtons) {
  struct Case {
    const char* what;
    bool a, b;
    double leftTrigger, rightTrigger;
    // Pairs of mouse button and whether it goes down, in the order they are reported: 0 is left, 1
    // is right.
    std::vector<std::pair<int, bool>> pressed;
  };
  const Case cases[] = {
      {"A fires", true, false, 0.0, 0.0, {{0, true}}},
      {"B shields", false, true, 0.0, 0.0, {{1, true}}},
      {"right trigger fires", false, false, 0.0, 0.9, {{0, true}}},
      {"left trigger shields", false, false, 0.7, 0.0, {{1, true}}},
      {"a trigger touched is no press", false, false, 0.3, 0.4, {}},
      {"both at once", true, true, 0.0, 0.0, {{0, true}, {1, true}}},
  };
  for (const Case& c : cases) {
    PadRun r;
    // A pad that appears at rest presses nothing; the presses that follow are measured against
    // this look.
    EXPECT_TRUE(r.look(pad()).buttons.empty()) << c.what;
    PadState s = pad();
    s.a = c.a, s.b = c.b, s.leftTrigger = c.leftTrigger, s.rightTrigger = c.rightTrigger;
    // A trigger counts as pressed somewhere above 0.4 and no later than 0.7; these cases do not
    // fix the exact point.
    EXPECT_EQ(r.look(s).buttons, c.pressed) << c.what;
    // Held, nothing more; let go, each goes up.
    EXPECT_TRUE(r.look(s).buttons.empty()) << c.what;
    std::vector<std::pair<int, bool>> released;
    for (const auto& [bit, down] : c.pressed) released.emplace_back(bit, false);
    EXPECT_EQ(r.look(pad()).buttons, released) << c.what;
  }
}

TEST(PadButtons, StartPausesAndGoesOnAtEachPress) {
  PadRun r;
  PadState start = pad();
  start.start = true;
  EXPECT_TRUE(r.look(start).togglePause);
  // The turn only asks for the pause. Whoever drives the buttons freezes the game and reports it
  // back in the next moment, as the test does here.
  r.at.frozen = true;
  EXPECT_FALSE(r.look(start).togglePause) << "held, it pauses once";
  EXPECT_FALSE(r.look(pad()).togglePause);
  EXPECT_TRUE(r.look(start).togglePause) << "frozen, a press goes on";
}

TEST(PadButtons, FreezingLetsGoOfTheButtonsAndTakesOnlyStart) {
  PadRun r;
  PadState s = pad();
  s.a = true;
  EXPECT_EQ(r.look(s).buttons, (std::vector<std::pair<int, bool>>{{0, true}}));
  r.at.frozen = true;
  // A is still down on the pad, yet its release is sent, so the mouse button does not stay held
  // through the freeze.
  EXPECT_EQ(r.look(s).buttons, (std::vector<std::pair<int, bool>>{{0, false}}));
  s.b = true;
  s.back = true;
  EXPECT_TRUE(r.look(s).buttons.empty()) << "B while frozen";
  r.at.now = 2'000'000;
  EXPECT_TRUE(r.look(s).keys.empty()) << "Back held while frozen";
  // The pad says what is held: running again, both hold their buttons.
  r.at.frozen = false;
  // Nothing was pressed anew on the pad: what it holds is compared with what the mouse holds, and
  // the two buttons that differ go down. Back has been down for two seconds by now, but frozen
  // time does not count towards Esc.
  EXPECT_EQ(r.look(s).buttons, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}}));
  EXPECT_TRUE(r.look(s).keys.empty()) << "the second of Back starts when the game runs";
}

TEST(PadButtons, BackHeldOneSecondIsOneEsc) {
  struct Case {
    const char* what;
    std::vector<pc::Micros> heldAt;  // moments looked at with Back held, from 0
    int escs;
  };
  // The second is counted from the first look with Back held, at 0, and its end is included:
  // 999'999 is too early and 1'000'000 gives the Esc. Holding on longer does not repeat it.
  const Case cases[] = {
      {"a tap", {0, 14'286}, 0},
      {"just short", {0, 500'000, 999'999}, 0},
      {"a second", {0, 500'000, 1'000'000}, 1},
      {"held on, still one", {0, 1'000'000, 1'500'000, 3'000'000}, 1},
  };
  for (const Case& c : cases) {
    PadRun r;
    PadState back = pad();
    back.back = true;
    int escs = 0;
    for (const pc::Micros t : c.heldAt) {
      r.at.now = t;
      for (const pc::Keystroke& k : r.look(back).keys) escs += k.scan == host::scan::kEsc ? 1 : 0;
    }
    EXPECT_EQ(escs, c.escs) << c.what;
  }
}

TEST(PadButtons, BackLetGoStartsTheSecondAgain) {
  PadRun r;
  PadState back = pad();
  back.back = true;
  r.at.now = 0;
  r.look(back);
  r.at.now = 900'000;
  // Let go after 0.9 s. The next press at 1.0 s starts from nothing, so 1.95 s is only 0.95 s into
  // it and 2.0 s completes the second.
  r.look(pad());
  r.at.now = 1'000'000;
  EXPECT_TRUE(r.look(back).keys.empty());
  r.at.now = 1'950'000;
  EXPECT_TRUE(r.look(back).keys.empty());
  r.at.now = 2'000'000;
  EXPECT_EQ(r.look(back).keys.size(), 1u);
}

TEST(PadButtons, PulledOutLetsGoOnceAndSaysSo) {
  PadRun r;
  PadState s = pad();
  s.a = s.b = true;
  r.look(s);
  // A state without pads is how an unplugged pad looks. Its buttons are let go in the same turn
  // that reports it, so none stays stuck.
  const PadTurn gone = r.look(PadState{});
  EXPECT_TRUE(gone.pulledOut);
  EXPECT_EQ(gone.buttons, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}}));
  EXPECT_FALSE(r.look(PadState{}).pulledOut) << "said once";
  EXPECT_FALSE(PadRun{}.look(PadState{}).pulledOut) << "no pad ever";
  // One of two pulled out pauses too; one plugged in does not.
  PadState two = pad();
  two.pads = 2;
  // Only a falling number of pads is reported: from none to one and from one to two say nothing,
  // from two to one does.
  EXPECT_FALSE(r.look(pad()).pulledOut);
  EXPECT_FALSE(r.look(two).pulledOut);
  EXPECT_TRUE(r.look(pad()).pulledOut);
}

// The letter picker through the pad: the keys typed by a run of looks.
std::string typed(PadRun& r, const std::vector<PadState>& looks) {
  // Each look is followed by 14'286 microseconds on the run's clock. The run is passed by
  // reference, so time and the picker's letter carry over to a later call.
  std::string out;
  for (const PadState& s : looks) {
    for (const pc::Keystroke& k : r.look(s).keys) out += static_cast<char>(k.ch);
    r.at.now += 14'286;
  }
  return out;
}

TEST(PadButtons, PickerTypesWhileTheGameWaitsForKeys) {
  // The resting pad goes between presses because a button types only as it goes down; two looks
  // with A held and no gap would be one press.
  PadState up = pad(), down = pad(), a = pad(), b = pad(), start = pad(), stickUp = pad(), none = pad();
  up.up = true, down.down = true, a.a = true, b.b = true, start.start = true, stickUp.stickY = -0.9;
  struct Case {
    const char* what;
    std::vector<PadState> looks;
    std::string keys;
  };
  // The letters form a ring that starts at A, with the space just before it and 9 before the
  // space. So down from A gives the space, and down once more gives 9. Up twice from A gives C.
  const Case cases[] = {
      {"A types the first letter", {a, none}, "A"},
      {"again and again", {a, none, a, none, a}, "AAA"},
      {"up turns on", {up, none, up, none, a}, "C"},
      {"down goes round to the end", {down, none, a, none, down, none, a}, " 9"},
      {"the stick turns too", {stickUp, none, a}, "B"},
      {"B is Backspace", {a, none, b}, "A\b"},
      {"Start is Enter", {start}, "\r"},
  };
  for (const Case& c : cases) {
    PadRun r;
    r.at.waitingForKeys = true;
    EXPECT_EQ(typed(r, c.looks), c.keys) << c.what;
    // Typing, Enter included, does not end the picking; it lasts while the game waits for keys.
    EXPECT_TRUE(r.buttons.picking()) << c.what;
  }
}

TEST(PadButtons, PickerTakesTheButtonsFromTheMouseAndStartFromThePause) {
  PadRun r;
  PadState s = pad();
  s.a = true;
  EXPECT_EQ(r.look(s).buttons, (std::vector<std::pair<int, bool>>{{0, true}}));
  r.at.waitingForKeys = true;
  // A is held across the change: its mouse button is let go, but only a new press may type.
  // Otherwise the shot fired as the game ended would enter a letter.
  const PadTurn entry = r.look(s);
  EXPECT_EQ(entry.buttons, (std::vector<std::pair<int, bool>>{{0, false}}));
  EXPECT_TRUE(entry.keys.empty()) << "A held from play types nothing";
  s.a = false;
  s.start = true;
  const PadTurn enter = r.look(s);
  EXPECT_FALSE(enter.togglePause);
  ASSERT_EQ(enter.keys.size(), 1u);
  EXPECT_EQ(enter.keys[0].scan, host::scan::kEnter);
  // Paused there (the keyboard's Pause), the picker goes and Start goes on.
  r.at.frozen = true;
  EXPECT_FALSE(r.buttons.picking() && r.look(pad()).togglePause);
  EXPECT_FALSE(r.buttons.picking());
}

TEST(PadButtons, EachWaitForKeysStartsAtTheFirstLetter) {
  PadRun r;
  PadState up = pad(), a = pad(), none = pad();
  up.up = true, a.a = true;
  r.at.waitingForKeys = true;
  EXPECT_EQ(typed(r, {up, none, a, none}), "B");
  r.at.waitingForKeys = false;
  // One look while the game is not waiting is enough to end the picking. Without it the second
  // wait would go on from B, where the first one stopped.
  typed(r, {none});
  r.at.waitingForKeys = true;
  EXPECT_EQ(typed(r, {a}), "A");
}

TEST(LetterPicker, AHeldDirectionTurnsOnLikeAKeyHeld) {
  struct Case {
    pc::Micros heldFor;
    char letter;
  };
  // The press turns A to B, the first repeat comes after 0.4 s and further ones each 0.1 s. At 0.7
  // s that makes four repeats, at 0.4, 0.5, 0.6 and 0.7, so five turns in all: F.
  const Case cases[] = {
      {0, 'B'},        // the press
      {399'999, 'B'},  // before the repeat
      {400'000, 'C'},  // the first repeat
      {700'000, 'F'},  // and every 0.1 s
  };
  for (const Case& c : cases) {
    host::LetterPicker p;
    p.step(true, false, 1000);
    // There is no look in between, so this one step has to make up for the repeats that fell due
    // since the press.
    p.step(true, false, 1000 + c.heldFor);
    EXPECT_EQ(p.letter(), c.letter) << c.heldFor;
  }
}

TEST(LetterPicker, LabelShowsTheLetterBetweenArrows) {
  host::LetterPicker p;
  // Only the first five characters are compared. The bytes 0x18 and 0x19 are the up and down
  // arrows of the PC character set.
  EXPECT_EQ(p.label().substr(0, 5), "\x18 A \x19");
  // Down from A goes round to the space, which would be invisible between the arrows.
  p.step(false, true, 0);
  EXPECT_EQ(p.label().substr(0, 5), "\x18 _ \x19") << "the space shows as a line";
}

}  // namespace
