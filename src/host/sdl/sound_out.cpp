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
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kDeviceBuffer;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    warn("no sound device", SDL_GetError());
    return;
  }
  rate_ = have.freq;
  synth_.emplace(rate_, amplitudeFor(volume));
  virtualBase_ = now;
  cursor_ = 0;
  sampleBase_ = static_cast<std::int64_t>(rate_) * kLeadMs / 1000;
  renderTo(sampleBase_);
  SDL_PauseAudioDevice(device_, 0);
}

void SoundOut::setVolume(int volume) {
  if (synth_) synth_->setAmplitude(amplitudeFor(volume));
}

void SoundOut::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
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
  if (device_ == 0) return;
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
  keepQueue();
  renderTo(sampleAt(t));
}

void SoundOut::pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SoundOut::deviceRemoved(SDL_AudioDeviceID id) {
  if (device_ == 0 || id != device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  synth_.reset();
  warn("the sound device has gone", "removed");
}

}  // namespace host::window
