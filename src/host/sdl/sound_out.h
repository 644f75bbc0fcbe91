// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker through SDL audio. Samples are made on the game's thread,
// ahead of the device by a little, on a timeline of the virtual clock: the
// gate opens and closes at the sample of the moment it did, so each tone
// lasts exactly as long as it did on the PC. While the speaker is silent the
// timeline may slip to keep the device's queue near its target, which
// absorbs the difference between the sound card's clock and the host's.
// In a long silence the device is closed, and the next tone opens it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "host/sdl/tone_synth.h"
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
  bool active() const { return device_ != 0 || asleep_; }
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
  bool openDevice(pc::Micros now);
  void sleep();
  std::int64_t sampleAt(pc::Micros t) const;
  void renderTo(std::int64_t sample);
  void keepQueue();
  void warn(const char* what, const char* why);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool warned_ = false;
  bool asleep_ = false;
  bool paused_ = false;
  int volume_ = 0;
  pc::Micros quietSince_ = 0;  // the gate last closed
  int rate_ = 0;
  std::optional<ToneSynth> synth_;
  // Sample `sampleBase_` belongs to virtual time `virtualBase_`.
  pc::Micros virtualBase_ = 0;
  std::int64_t sampleBase_ = 0;
  std::int64_t cursor_ = 0;  // samples made so far
  std::vector<float> buffer_;
};

}  // namespace host::window
