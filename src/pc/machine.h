// SPDX-License-Identifier: GPL-2.0-or-later
// The virtual PC: clock, VGA, keyboard buffer, mouse driver, timer and
// speaker, reached by the game through ports, interrupts, the display window
// and the font (pc/dos.h), and what its C library keeps for the program. It
// knows nothing of the game.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "pc/c_library.h"
#include "pc/clock.h"
#include "pc/host.h"
#include "pc/input_tap.h"
#include "pc/keyboard.h"
#include "pc/mouse.h"
#include "pc/regs.h"
#include "pc/speaker.h"
#include "pc/vga.h"

namespace pc {

class Machine {
 public:
  explicit Machine(Host& host);

  Micros now() const { return now_; }
  Frame frame() const { return frameAt(now_); }
  Host& host() { return host_; }

  // The clock reaches retrace 0, the moment of power-on: the host sees its
  // first retrace. Done at the latest by the first wait.
  void start();
  // Moves the clock forward to t, calling the host at every retrace start
  // on the way (and at t itself when t is one).
  void advanceTo(Micros t);
  // The program found nothing new and waits: the clock jumps to the next
  // retrace edge, the next moment at which the status register or the input
  // can change (the host delivers input at retrace starts).
  void idle();

  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);
  void interrupt(std::uint8_t number, Regs& r);

  // The C library's console input over the BIOS buffer: an extended key
  // (character 0 or E0h) reads as 0 and then its scan code. getch waits
  // for a keystroke as INT 16h function 00h does.
  bool kbhit();
  int getch();

  // Whether the program waits for keys: in the latest whole frame it asked
  // the keyboard (a key test or read, kbhit, getch) and never the mouse
  // driver. A front end may then hand it every key, even one
  // it keeps for itself otherwise.
  bool waitingForKeys() const { return askedLastFrame_ == kAskedKeys; }
  // Whether the program steers by the mouse's motion: in the latest whole
  // frame it read the motion counters (function 0Bh). A front end whose
  // finger means a click only where the program is not steering asks this.
  bool readingMotion() const { return (askedLastFrame_ & kAskedMotion) != 0; }

  // Demos: every input answer goes through the tap when one is set.
  void setInputTap(InputTap* tap) { tap_ = tap; }

  // Text the loader hands the program (its arguments, its data file's
  // name), kept in place until the PC is off.
  char* keepText(std::string text) { return kept_.emplace_back(std::move(text)).data(); }

  Vga vga;
  Keyboard keyboard;
  Mouse mouse;
  Speaker speaker;
  CLibrary clib;

 private:
  void int10(Regs& r);
  void int15(Regs& r);
  void int16(Regs& r);
  void int33(Regs& r);
  void toneEnded(const std::optional<Tone>& t);
  void asked(InputPoll poll);
  template <class Live>
  std::uint64_t answer(InputPoll poll, Live live);
  template <class Ready, class Take>
  std::uint64_t answerWhenReady(InputPoll poll, Ready ready, Take take);

  Host& host_;
  InputTap* tap_ = nullptr;
  std::deque<std::string> kept_;
  Micros now_ = 0;
  int pendingScan_ = -1;
  bool started_ = false;
  // The devices the program asked in this frame and in the one before.
  static constexpr std::uint8_t kAskedKeys = 1, kAskedMouse = 2, kAskedMotion = 4;
  std::uint8_t askedThisFrame_ = 0;
  std::uint8_t askedLastFrame_ = 0;
};

// The powered-on PC that the game's ports and interrupts reach.
Machine& machine();
// Powers the PC on afresh (clock at 0, every device at its power-on state),
// attached to the given host. The previous machine, if any, is gone.
Machine& powerOn(Host& host);
void powerOff();

}  // namespace pc
