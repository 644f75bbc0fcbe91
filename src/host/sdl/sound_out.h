// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker through SDL audio. Samples are made on the game's thread,
// ahead of the device by a little, on a timeline of the virtual clock
// (sound_timeline.h). In a long silence the device is closed, and the next
// tone opens it.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/sdl/sound_timeline.h"
#include "pc/clock.h"

namespace host::window {

class SoundOut {
 public:
  SoundOut() = default;
  SoundOut(const SoundOut&) = delete;
  SoundOut& operator=(const SoundOut&) = delete;
  ~SoundOut();

  // Opens the default output at `volume` (0 to 100), with virtual time `now`
  // as the start of its timeline. Without a device the game plays silently;
  // this says so once on standard error.
  void open(int volume, pc::Micros now);
  // The loudness from now on, 0 to 100.
  void setVolume(int volume);
  void close();
  bool active() const { return device_.id != 0 || asleep_; }
  bool asleep() const { return asleep_; }

  // The speaker's gate at virtual time `now`: 0 closes it, a divisor opens
  // it at that pitch.
  void gate(pc::Micros now, std::uint16_t divisor);
  // The clock will move from `now` to `t` with the gate as it is: makes the
  // samples up to `t`.
  void fillUntil(pc::Micros now, pc::Micros t);
  void pause(bool paused);
  // The device has gone (unplugged): play on silently.
  void deviceRemoved(SDL_AudioDeviceID id);

 private:
  // SDL's queue of the open device.
  class DeviceQueue final : public SampleQueue {
   public:
    void push(const float* samples, std::size_t n) override;
    std::size_t queued() const override;
    SDL_AudioDeviceID id = 0;
  };

  bool openDevice(pc::Micros now);
  void sleep();
  void warn(const char* what, const char* why);

  DeviceQueue device_;
  bool subsystem_ = false;
  bool warned_ = false;
  bool asleep_ = false;
  bool paused_ = false;
  int volume_ = 0;
  std::optional<SoundTimeline> timeline_;
};

}  // namespace host::window
