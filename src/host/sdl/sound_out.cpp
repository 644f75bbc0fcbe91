// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sound_out.h"

#include <algorithm>
#include <cstdio>

namespace host::window {

namespace {
constexpr int kRate = 48000;
// At 48000 Hz a buffer of 512 samples lasts about 10.7 ms, well inside the 40 ms lead the timeline
// keeps queued.
constexpr int kDeviceBuffer = 512;
// After this long without a tone the device is closed, so that its thread
// stops waking for every buffer of silence; the next tone opens it again.
constexpr pc::Micros kSleepAfter = 2000000;
// Full volume stays well short of clipping, with room for the ripple at
// the wave's edges.
constexpr float kLoudest = 0.3f;

// Volumes out of range are clamped first; 50 gives 0.3 * 50 / 100 = 0.15.
float amplitudeFor(int volume) { return kLoudest * static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }
}  // namespace

void SoundOut::DeviceQueue::push(const float* samples, std::size_t n) {
  SDL_QueueAudio(id, samples, static_cast<Uint32>(n * sizeof(float)));
}

std::size_t SoundOut::DeviceQueue::queued() const { return SDL_GetQueuedAudioSize(id) / sizeof(float); }

SoundOut::~SoundOut() { close(); }

void SoundOut::warn(const char* what, const char* why) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "karvosel: %s (%s); playing without sound\n", what, why);
}

void SoundOut::open(int volume, pc::Micros now) {
  if (device_.id != 0) return;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      warn("no sound", SDL_GetError());
      return;
    }
    // Remembered apart from the device, so that close() undoes the init even if no device ever
    // opened.
    subsystem_ = true;
  }
  volume_ = volume;
  openDevice(now);
}

bool SoundOut::openDevice(pc::Micros now) {
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kDeviceBuffer;
  // Only the rate may differ from what was asked; SDL converts format and channels itself, so the
  // timeline is built on have.freq.
  device_.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_.id == 0) {
    warn("no sound device", SDL_GetError());
    return false;
  }
  // Building the timeline queues its lead of silence while the device, which SDL opens paused, is
  // not yet playing.
  timeline_.emplace(device_, have.freq, amplitudeFor(volume_), now);
  SDL_PauseAudioDevice(device_.id, paused_ ? 1 : 0);
  return true;
}

// The subsystem stays up and volume_ is kept, so gate() needs only openDevice() to wake the sound.
void SoundOut::sleep() {
  SDL_CloseAudioDevice(device_.id);
  device_.id = 0;
  timeline_.reset();
  asleep_ = true;
}

void SoundOut::setVolume(int volume) {
  volume_ = volume;
  if (timeline_) timeline_->setAmplitude(amplitudeFor(volume));
}

void SoundOut::close() {
  if (device_.id != 0) SDL_CloseAudioDevice(device_.id);
  device_.id = 0;
  asleep_ = false;
  timeline_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SoundOut::gate(pc::Micros now, std::uint16_t divisor) {
  if (asleep_ && divisor != 0) {
    // Cleared before the attempt: if the device does not open, later tones do not try again and
    // active() turns false.
    asleep_ = false;
    if (!openDevice(now)) return;
  }
  if (device_.id == 0) return;
  timeline_->gate(now, divisor);
}

void SoundOut::fillUntil(pc::Micros now, pc::Micros t) {
  if (device_.id == 0) return;
  // silentFor() is 0 while a tone sounds or fades, so going to sleep does not cut one short.
  if (timeline_->silentFor(now) >= kSleepAfter) {
    sleep();
    return;
  }
  timeline_->fillUntil(now, t);
}

void SoundOut::pause(bool paused) {
  paused_ = paused;
  if (device_.id != 0) SDL_PauseAudioDevice(device_.id, paused ? 1 : 0);
}

void SoundOut::deviceRemoved(SDL_AudioDeviceID id) {
  // SDL reports the loss of other audio devices too; those are passed over.
  if (device_.id == 0 || id != device_.id) return;
  SDL_CloseAudioDevice(device_.id);
  device_.id = 0;
  asleep_ = false;
  timeline_.reset();
  warn("the sound device has gone", "removed");
}

}  // namespace host::window
