// SPDX-License-Identifier: GPL-2.0-or-later
// Sleeps until a deadline or the next input, whichever comes first, with
// one wake-up. SDL's own wait counts whole milliseconds, so on its own it
// needs a second, short sleep to meet a deadline; on X11 the wait is on
// the display connection itself, to the microsecond.
#pragma once
#include <SDL.h>

#include <chrono>

namespace host::window {

class EventWaiter {
 public:
  using Clock = std::chrono::steady_clock;
  // Waits on `window`'s display where it can.
  void attach(SDL_Window* window);
  // Returns when `until` has come or input may be waiting (the caller then
  // polls SDL's events); false when nothing came from the display.
  bool wait(Clock::time_point until);

 private:
  int fd_ = -1;
};

}  // namespace host::window
