// SPDX-License-Identifier: GPL-2.0-or-later
// The sound's timeline on a simulated machine: a sound card that takes a
// block from the queue at its own pace, and a game thread that the pacer
// wakes late, as a loaded machine does. The shot's chirp must come out with
// exactly the game's rests between its tones, and after a real silence the
// output finds its lead again and starts the next tone clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "host/common/pacer.h"
#include "host/sdl/sound_timeline.h"
#include "pc/clock.h"
#include "support/case_names.h"
#include "window/tone_analysis.h"

namespace {

using host::window::SoundTimeline;
using std::chrono::microseconds;

constexpr int kRate = 48000;
constexpr std::size_t kBlock = 512;  // the window asks SDL for blocks of this many
constexpr double kOneSample = 1.0 / kRate;

// A sound card with a clock of its own, `speed` times as fast as the
// host's: block k leaves the queue at k blocks' time of its clock; what the
// queue lacks then plays as silence.
class SimulatedCard final : public host::window::SampleQueue {
 public:
  explicit SimulatedCard(double speed) : speed_(speed) {}
  void push(const float* samples, std::size_t n) override { queue_.insert(queue_.end(), samples, samples + n); }
  std::size_t queued() const override { return queue_.size() - taken_; }

  // The host's clock has reached `host` seconds after the card started.
  void runUntil(double host) {
    while (static_cast<double>(blocks_ * kBlock) / (kRate * speed_) <= host) {
      const std::size_t n = std::min(kBlock, queued());
      const auto from = queue_.begin() + static_cast<std::ptrdiff_t>(taken_);
      played_.insert(played_.end(), from, from + static_cast<std::ptrdiff_t>(n));
      played_.resize(played_.size() + kBlock - n, 0.0f);
      taken_ += n;
      ++blocks_;
    }
  }
  const std::vector<float>& played() const { return played_; }
  // When, on the host's clock, the card played the sample at `seconds` of
  // what it played.
  double hostTimeOf(double seconds) const { return seconds / speed_; }

 private:
  double speed_;
  std::vector<float> queue_;
  std::size_t taken_ = 0;
  std::size_t blocks_ = 0;
  std::vector<float> played_;
};

struct Load {
  double cardSpeed = 1.0;
  // Most wakes come a little late, one in four by up to 25 ms: within the
  // lead, so that the card never runs dry.
  bool lateWakes = false;
};

// The game's thread as the window runs it: before each wait the samples up
// to its end are made, then the thread sleeps until the pacer says the wait
// is due and wakes when the machine lets it. Input polls and a tone's start
// catch up with the clock first, which makes the samples up to now.
class SimulatedWindow {
 public:
  using Clock = host::Pacer::Clock;

  explicit SimulatedWindow(const Load& load) : load_(load), card_(load.cardSpeed) { pacer_.anchor(host_, 0); }

  void wait(pc::Micros t) {
    sound_.fillUntil(now_, t);
    const Clock::time_point due = pacer_.due(t);
    host_ = host_ < due ? due + lateness() : host_ + microseconds(200);
    pacer_.settle(host_, t);
    card_.runUntil(seconds(host_));
    now_ = t;
  }
  void pollInput() { sound_.fillUntil(now_, now_); }
  void playTone(std::uint16_t divisor, pc::Micros length) {
    pollInput();
    sound_.gate(now_, divisor);
    dues_.push_back(seconds(pacer_.due(now_)));
    wait(now_ + length);
    sound_.gate(now_, 0);
  }
  // The shot as the game plays it: nine tones, one at each retrace.
  void chirp(pc::Frame first) {
    for (int i = 0; i < 9; ++i) {
      wait(pc::retraceStart(first + static_cast<pc::Frame>(i)));
      pollInput();
      playTone(static_cast<std::uint16_t>(1200 - 100 * i), 10000);
    }
  }
  void silentFrames(pc::Frame from, pc::Frame to) {
    for (pc::Frame f = from; f < to; ++f) {
      wait(pc::retraceStart(f));
      pollInput();
    }
  }
  // Shots as fast as the last level fires them, the first at `first`, with
  // the silence between them; returns their first frames.
  std::vector<pc::Frame> shots(pc::Frame first, int count) {
    std::vector<pc::Frame> firsts;
    silentFrames(1, first);
    for (pc::Frame f = first; firsts.size() < static_cast<std::size_t>(count); f += 19) {
      chirp(f);
      silentFrames(f + 9, f + 19);
      firsts.push_back(f);
    }
    return firsts;
  }
  // What the card has played, to the end of what was made.
  const std::vector<float>& played() {
    card_.runUntil(seconds(host_) + 0.2);
    return card_.played();
  }
  const SimulatedCard& card() const { return card_; }
  // When each tone was due on the host's clock, in seconds.
  const std::vector<double>& dues() const { return dues_; }

 private:
  static double seconds(Clock::time_point t) { return std::chrono::duration<double>(t - Clock::time_point{}).count(); }
  microseconds lateness() {
    if (!load_.lateWakes) return microseconds(0);
    if (std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
      return microseconds(std::uniform_int_distribution<int>(5000, 25000)(random_));
    }
    return microseconds(std::uniform_int_distribution<int>(0, 2000)(random_));
  }

  Load load_;
  SimulatedCard card_;
  SoundTimeline sound_{card_, kRate, 0.3f, 0};
  host::Pacer pacer_;
  Clock::time_point host_{};
  pc::Micros now_ = 0;
  std::vector<double> dues_;
  std::mt19937 random_{20};
};

// The rest the game leaves after tone `i` of the chirp from frame `first`.
double restAfter(pc::Frame first, int i) {
  const pc::Frame f = first + static_cast<pc::Frame>(i);
  return static_cast<double>(pc::retraceStart(f + 1) - pc::retraceStart(f) - 10000) / 1e6;
}

// Each of the chirps (nine tones each, from these frames) came out whole,
// with the game's rests inside it.
void expectChirps(const std::vector<window_test::MeasuredTone>& tones, const std::vector<pc::Frame>& firsts) {
  ASSERT_EQ(tones.size(), 9 * firsts.size());
  for (std::size_t c = 0; c < firsts.size(); ++c) {
    for (int i = 0; i < 9; ++i) {
      const auto& tone = tones[9 * c + static_cast<std::size_t>(i)];
      EXPECT_NEAR(tone.length, 0.010, 3 * kOneSample) << "chirp " << c << ", tone " << i;
      if (i == 8) continue;
      const auto& next = tones[9 * c + static_cast<std::size_t>(i) + 1];
      EXPECT_NEAR(next.start - (tone.start + tone.length), restAfter(firsts[c], i), 3 * kOneSample)
          << "chirp " << c << ", after tone " << i;
    }
  }
}

TEST(SdlSoundTimeline, ChirpsKeepTheGamesRestsWhenFramesComeLate) {
  SimulatedWindow window({.lateWakes = true});
  const std::vector<pc::Frame> firsts = window.shots(10, 12);
  expectChirps(window_test::findTones(window.played(), kRate), firsts);
}

// A card whose clock is off by far more than a real one's shows in seconds
// what hours of play would: the queue grows or runs dry unless the timeline
// slips in the silences.
struct DriftCase {
  const char* name;
  double cardSpeed;
};

class SdlSoundTimelineDrift : public testing::TestWithParam<DriftCase> {};

TEST_P(SdlSoundTimelineDrift, FindsItsLeadAgainAfterEachSilenceAndStartsClean) {
  SimulatedWindow window({.cardSpeed = GetParam().cardSpeed});
  const std::vector<pc::Frame> firsts = window.shots(10, 40);
  const std::vector<float>& played = window.played();
  const auto tones = window_test::findTones(played, kRate);
  expectChirps(tones, firsts);
  ASSERT_EQ(tones.size(), 9 * firsts.size());
  float peak = 0;
  for (float v : played) peak = std::max(peak, std::abs(v));

  // Each chirp starts a lead after it was due, give or take the queue's
  // slack and a block of the card's.
  constexpr double kLead = SoundTimeline::kLeadMs / 1000.0;
  constexpr double kSlack = SoundTimeline::kSlackMs / 1000.0 + static_cast<double>(kBlock) / kRate;
  for (std::size_t c = 0; c < firsts.size(); ++c) {
    const auto& tone = tones[9 * c];
    const double late = window.card().hostTimeOf(tone.start) - window.dues()[9 * c];
    EXPECT_NEAR(late, kLead, kSlack) << "chirp " << c;
    // From silence on the synth's ramp: its first sound is a whisper, and a
    // tenth of a millisecond on still far from the tone's loudness.
    const auto first = static_cast<std::size_t>(
        std::find_if(played.begin() + static_cast<std::ptrdiff_t>((tone.start - 0.001) * kRate), played.end(),
                     [](float v) { return v != 0; }) -
        played.begin());
    ASSERT_LT(first + 5, played.size());
    EXPECT_LT(std::abs(played[first]), 0.02f * peak) << "chirp " << c;
    for (std::size_t i = first; i < first + 5; ++i) {
      EXPECT_LT(std::abs(played[i]), 0.1f * peak) << "chirp " << c << ", sample " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, SdlSoundTimelineDrift,
                         testing::Values(DriftCase{"SlowCard", 0.99}, DriftCase{"FastCard", 1.01},
                                         DriftCase{"TrueCard", 1.0}),
                         testsupport::byName);

}  // namespace
