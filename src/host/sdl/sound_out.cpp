// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/sound_out.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host::window {

namespace {
constexpr int kRate = 48000;
constexpr int kDeviceBuffer = 512;
// How far ahead of the device the samples are kept, and how far the queue
// may wander from that before the silent timeline is moved.
constexpr int kLeadMs = 40;
constexpr int kSlackMs = 15;
// After this long without a tone the device is closed, so that its thread
// stops waking for every buffer of silence; the next tone opens it again.
constexpr pc::Micros kSleepAfter = 2000000;
// Full volume stays well short of clipping, with room for the ripple at
// the wave's edges.
constexpr float kLoudest = 0.3f;

float amplitudeFor(int volume) { return kLoudest * static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }
}  // namespace

SoundOut::~SoundOut() { close(); }

void SoundOut::warn(const char* what, const char* why) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "karvosel: %s (%s); playing without sound\n", what, why);
}

void SoundOut::open(int volume, pc::Micros now) {
  if (device_ != 0) return;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      warn("no sound", SDL_GetError());
      return;
    }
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
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    warn("no sound device", SDL_GetError());
    return false;
  }
  rate_ = have.freq;
  synth_.emplace(rate_, amplitudeFor(volume_));
  // The timeline starts anew: `now` is the first sample after the lead of
  // silence, so a tone that opens the device plays as soon as it would
  // have on an open one.
  virtualBase_ = now;
  cursor_ = 0;
  sampleBase_ = static_cast<std::int64_t>(rate_) * kLeadMs / 1000;
  quietSince_ = now;
  renderTo(sampleBase_);
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  return true;
}

void SoundOut::sleep() {
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  synth_.reset();
  asleep_ = true;
}

void SoundOut::setVolume(int volume) {
  volume_ = volume;
  if (synth_) synth_->setAmplitude(amplitudeFor(volume));
}

void SoundOut::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  asleep_ = false;
  synth_.reset();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

std::int64_t SoundOut::sampleAt(pc::Micros t) const {
  const auto since = static_cast<std::int64_t>(t - virtualBase_);
  return sampleBase_ + since * rate_ / 1000000;
}

void SoundOut::renderTo(std::int64_t sample) {
  if (!synth_ || sample <= cursor_) return;
  const auto n = static_cast<std::size_t>(sample - cursor_);
  buffer_.resize(n);
  synth_->render(buffer_.data(), n);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(n * sizeof(float)));
  cursor_ = sample;
}

void SoundOut::keepQueue() {
  if (!synth_->resting()) return;
  const auto queued = static_cast<std::int64_t>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
  const std::int64_t shift = static_cast<std::int64_t>(rate_) * kLeadMs / 1000 - queued;
  if (std::abs(shift) > static_cast<std::int64_t>(rate_) * kSlackMs / 1000) sampleBase_ += shift;
}

void SoundOut::gate(pc::Micros now, std::uint16_t divisor) {
  if (asleep_ && divisor != 0) {
    asleep_ = false;
    if (!openDevice(now)) return;
  }
  if (device_ == 0) return;
  if (divisor == 0) quietSince_ = now;
  renderTo(sampleAt(now));
  // Samples already made lie past this moment when the timeline was held
  // back to shorten the queue: the gate changes at the first free sample,
  // and the timeline follows, so the tone still gets its whole length.
  if (const std::int64_t behind = cursor_ - sampleAt(now); behind > 0) sampleBase_ += behind;
  synth_->setDivisor(divisor);
}

void SoundOut::fillUntil(pc::Micros now, pc::Micros t) {
  if (device_ == 0) return;
  renderTo(sampleAt(now));
  if (synth_->resting() && now - quietSince_ >= kSleepAfter) {
    sleep();
    return;
  }
  keepQueue();
  renderTo(sampleAt(t));
}

void SoundOut::pause(bool paused) {
  paused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SoundOut::deviceRemoved(SDL_AudioDeviceID id) {
  if (device_ == 0 || id != device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  asleep_ = false;
  synth_.reset();
  warn("the sound device has gone", "removed");
}

}  // namespace host::window
