// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker through SDL audio, recorded by SDL's disk driver: the shot's
// nine tones come out at their pitches and exactly their lengths, each on
// its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl/sound_out.h"
#include "pc/clock.h"
#include "support/files.h"
#include "window/tone_analysis.h"

namespace {

namespace fs = std::filesystem;

std::vector<float> readSamples(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<float> x(fs::file_size(p) / sizeof(float));
  in.read(reinterpret_cast<char*>(x.data()), static_cast<std::streamsize>(x.size() * sizeof(float)));
  return x;
}

// SDL's disk driver writes what the device plays into a scratch file, for
// as long as the object lives (even when an assertion ends the test early).
struct DiskAudio {
  testfiles::ScratchDir scratch;
  fs::path file = scratch / "sound.raw";
  DiskAudio() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~DiskAudio() {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;
};

TEST(SdlSoundOut, ShotTonesKeepTheirPitchAndExactLength) {
  const DiskAudio disk;
  const fs::path& file = disk.file;
  {
    host::window::SoundOut out;
    testing::internal::CaptureStderr();
    out.open(100, 0);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(out.active());
    // As the game plays it, one tone at the start of each frame; all of it
    // made at once, ahead of the device, so that a busy machine cannot
    // starve the queue in the middle of a tone. Silent frames first: made
    // faster than the device plays, they fill its queue beyond the lead, and
    // the timeline is held back.
    pc::Micros now = 0;
    for (pc::Frame f = 1; f <= 20; ++f) {
      out.fillUntil(now, pc::retraceStart(f));
      now = pc::retraceStart(f);
    }
    for (int i = 0; i < 9; ++i) {
      const pc::Micros frame = pc::retraceStart(static_cast<pc::Frame>(i) + 21);
      out.fillUntil(now, frame);
      now = frame;
      out.gate(now, static_cast<std::uint16_t>(1200 - 100 * i));
      out.fillUntil(now, now + 10000);
      now += 10000;
      out.gate(now, 0);
    }
    out.fillUntil(now, now + 100000);
    // The driver writes out what is queued in its own time, then silence.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code ec;
    while (fs::file_size(file, ec) < 48000 * sizeof(float) * 7 / 10 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  const auto tones = window_test::findTones(readSamples(file), 48000);
  fs::remove(file);
  ASSERT_EQ(tones.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const double expected = 1193182.0 / (1200 - 100 * i);
    EXPECT_NEAR(tones[i].frequency, expected, expected * 0.002) << "tone " << i;
    EXPECT_NEAR(tones[i].length, 0.010, 3.0 / 48000) << "tone " << i;
    if (i > 0) {
      EXPECT_GT(tones[i].start, tones[i - 1].start + tones[i - 1].length) << "tone " << i;
    }
  }
}

// A long silence closes the device; the next tone opens it again and still
// comes out whole, after no more than the usual lead of silence, with no
// step at its start (the samples before it are silent).
TEST(SdlSoundOut, SleepsInLongSilenceAndWakesForTheNextTone) {
  const DiskAudio disk;
  const fs::path& file = disk.file;
  {
    host::window::SoundOut out;
    out.open(100, 0);
    ASSERT_TRUE(out.active());
    pc::Micros now = 0;
    for (pc::Frame f = 1; f <= 150; ++f) {  // over two seconds of silent frames
      out.fillUntil(now, pc::retraceStart(f));
      now = pc::retraceStart(f);
      if (f < 130) {
        ASSERT_FALSE(out.asleep()) << "frame " << f;
      }
    }
    ASSERT_TRUE(out.asleep());
    ASSERT_TRUE(out.active());
    out.gate(now, 1000);
    ASSERT_FALSE(out.asleep());
    out.fillUntil(now, now + 10000);
    now += 10000;
    out.gate(now, 0);
    out.fillUntil(now, now + 100000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code ec;
    while (fs::file_size(file, ec) < 48000 * sizeof(float) / 10 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  const std::vector<float> samples = readSamples(file);
  const auto tones = window_test::findTones(samples, 48000);
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NEAR(tones[0].frequency, 1193.182, 1193.182 * 0.002);
  EXPECT_NEAR(tones[0].length, 0.010, 3.0 / 48000);
  EXPECT_LE(tones[0].start, 0.045);
  // Up to a millisecond before the tone the band-limited edge may begin.
  const auto first = static_cast<std::size_t>(tones[0].start * 48000);
  for (std::size_t i = 0; i + 48 < first && i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.0f) << "sample " << i;
}

TEST(SdlSoundOut, NoDeviceMeansSilenceAndOneWarning) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  host::window::SoundOut out;
  testing::internal::CaptureStderr();
  out.open(80, 0);
  out.gate(0, 1200);
  out.fillUntil(0, 10000);
  out.gate(10000, 0);
  out.close();
  out.open(80, 20000);
  const std::string said = testing::internal::GetCapturedStderr();
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(out.active());
  EXPECT_NE(said.find("playing without sound"), std::string::npos) << said;
  EXPECT_EQ(said.find("playing without sound"), said.rfind("playing without sound")) << said;
}

}  // namespace
