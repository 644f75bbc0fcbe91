// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <ctime>
#include <thread>

namespace host::window {

void EventWaiter::attach(SDL_Window* window) {
  fd_ = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    fd_ = ConnectionNumber(info.info.x11.display);
#else
  static_cast<void>(window);
#endif
}

bool EventWaiter::wait(Clock::time_point until) {
  const auto now = Clock::now();
  if (until <= now) return true;
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - now);
  if (fd_ >= 0) {
    // Events that SDL has already read from the connection were taken by
    // the caller's poll just before; anything new arrives on the socket.
    pollfd p{fd_, POLLIN, 0};
    const timespec t{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    // Interrupted: the caller looks again.
    return ppoll(&p, 1, &t, nullptr) != 0;
  }
  // Whole milliseconds on SDL's queue, then the rest asleep.
  constexpr auto kEarly = std::chrono::milliseconds(2);
  if (left > kEarly) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(left - kEarly).count();
    if (ms > 0 && SDL_WaitEventTimeout(nullptr, static_cast<int>(ms))) return true;
  }
  std::this_thread::sleep_until(until);
  return false;
}

}  // namespace host::window
