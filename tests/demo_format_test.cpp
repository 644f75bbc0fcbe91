// SPDX-License-Identifier: GPL-2.0-or-later
// The demo file and its answer stream: what is written reads back the same,
// damage of any kind is refused with its reason, and runs of answers fold.
#include "host/common/demo_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host/common/demo_tape.h"
#include "res/rledat_layout.h"

namespace {

using host::Demo;
using host::DemoAnswer;
using host::DemoRun;
using pc::InputPoll;

std::vector<DemoRun> fold(const std::vector<DemoAnswer>& answers) {
  host::DemoRecorder recorder;
  for (const DemoAnswer& a : answers) recorder.add(a);
  EXPECT_EQ(recorder.count(), answers.size());
  return recorder.runs();
}

std::vector<DemoAnswer> unfold(const std::vector<DemoRun>& runs) {
  host::DemoPlayer player(runs);
  std::vector<DemoAnswer> out;
  while (const auto a = player.next()) out.push_back(*a);
  EXPECT_EQ(player.played(), out.size());
  return out;
}

// The polls of a frame of play: keyboard test, mouse, motion counters.
void playFrames(std::vector<DemoAnswer>& out, int frames, std::uint64_t mouse, std::uint64_t motion) {
  for (int i = 0; i < frames; ++i) {
    out.push_back({InputPoll::keyTest, 0});
    out.push_back({InputPoll::mouseState, mouse});
    out.push_back({InputPoll::mouseMotion, motion});
  }
}

Demo sampleDemo() {
  Demo d;
  d.mode = 'd';
  d.dataSize = 227986;
  d.dataChecksum = 0x0123456789ABCDEFULL;
  d.scoreTail.assign(rledat::kScoreTailBytes, 0);
  for (std::size_t i = 0; i < d.scoreTail.size(); ++i) d.scoreTail[i] = static_cast<std::uint8_t>(i * 7);
  std::vector<DemoAnswer> answers;
  answers.push_back({InputPoll::mouseState, 1ULL << 32 | 300 << 16 | 80});
  playFrames(answers, 500, 1ULL << 32 | 300 << 16 | 80, 0);
  playFrames(answers, 3, 2ULL << 32 | 300 << 16 | 80, 0xFFFF'0003);  // left 1, down 3
  answers.push_back({InputPoll::keyTest, 0x10000 | 0x011B});
  answers.push_back({InputPoll::keyRead, 0x011B});
  answers.push_back({InputPoll::keyRead, pc::waitedAnswer(70086, 0x1C0D)});  // an Enter after ten minutes
  answers.push_back({InputPoll::kbhit, 1});
  answers.push_back({InputPoll::getch, 'A'});
  answers.push_back({InputPoll::getch, pc::waitedAnswer(3, 0xE0)});
  answers.push_back({InputPoll::shiftFlags, 0x20});
  d.runs = fold(answers);
  d.checkpoints = {{256, 0xAAAAAAAAAAAAAAAAULL}, {512, 7}, {768, 0}};
  d.end = {Demo{}.end.how, 0, 800, 0xFEEDFACECAFEBEEFULL, 0, answers.size()};
  return d;
}

std::string reasonFor(const std::vector<std::uint8_t>& bytes) {
  std::string error;
  const auto d = host::readDemo(bytes, error);
  EXPECT_FALSE(d.has_value());
  return error;
}

// A demo file around a payload made by hand, with its checksum right.
std::vector<std::uint8_t> envelope(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> out(std::begin(host::kDemoMagic), std::end(host::kDemoMagic));
  out.push_back(static_cast<std::uint8_t>(host::kDemoFormat));
  std::size_t n = payload.size();
  do {
    out.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
    n >>= 7;
  } while (n);
  out.insert(out.end(), payload.begin(), payload.end());
  const std::uint64_t sum = host::demoChecksum(out);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(sum >> (8 * i)));
  return out;
}

// A payload with the given runs, no checkpoints and an end that counts
// `answers` answers.
std::vector<std::uint8_t> payloadWith(const std::vector<std::uint8_t>& runs, std::uint8_t answers,
                                      std::uint8_t how = 1) {
  std::vector<std::uint8_t> p;
  const std::string program = kProgramVersion;
  p.push_back(static_cast<std::uint8_t>(program.size()));
  for (const char c : program) p.push_back(static_cast<std::uint8_t>(c));  // (insert trips GCC 12 at -O2)
  p.push_back(0);                                                          // mode
  p.push_back(100);                                                        // data size
  p.insert(p.end(), 8, 0x11);                                              // data checksum
  p.push_back(0);                                                          // score tail
  p.push_back(64);                                                         // checkpoint interval
  p.insert(p.end(), runs.begin(), runs.end());
  p.push_back(0);  // checkpoints
  p.push_back(how);
  p.push_back(how == 2 ? 5 : 0);  // host call
  p.push_back(10);                // frame
  p.insert(p.end(), 8, 0x22);     // hash
  p.push_back(0);                 // status
  p.push_back(answers);
  return p;
}

TEST(DemoFormat, WhatIsWrittenReadsBackTheSame) {
  const Demo d = sampleDemo();
  const std::vector<std::uint8_t> bytes = host::writeDemo(d);
  std::string error;
  const auto back = host::readDemo(bytes, error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(*back, d);
  EXPECT_EQ(host::writeDemo(*back), bytes);

  Demo hostEnd = d;
  hostEnd.end.how = host::DemoEnd::How::host;
  hostEnd.end.hostCall = 123456789;
  hostEnd.end.status = 3;
  const auto back2 = host::readDemo(host::writeDemo(hostEnd), error);
  ASSERT_TRUE(back2.has_value()) << error;
  EXPECT_EQ(*back2, hostEnd);
}

TEST(DemoFormat, TheEnvelopeRefusesDamageWithItsReason) {
  const std::vector<std::uint8_t> good = host::writeDemo(sampleDemo());
  ASSERT_GT(good.size(), 8 + 1 + 2 + 128u) << "the payload's size takes two bytes";
  ASSERT_LT(good.size(), 8 + 1 + 2 + 16384u);
  // Cut short anywhere.
  for (std::size_t n = 1; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(reasonFor({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)}), "it is truncated");
  }
  EXPECT_EQ(reasonFor({}), "it is not a Karvosel demo");
  // Any single byte changed, anywhere, is found; past the envelope's head
  // by the checksum.
  const std::size_t head = 8 + 1 + 2;  // magic, format, a two-byte payload size
  for (std::size_t i = 0; i < good.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::uint8_t> bad = good;
    bad[i] ^= 0x20;
    const std::string reason = reasonFor(bad);
    if (i < 8) {
      EXPECT_EQ(reason, "it is not a Karvosel demo");
    } else if (i >= head) {
      EXPECT_EQ(reason, "it is damaged: its checksum does not match");
    }
  }
  std::vector<std::uint8_t> longer = good;
  longer.insert(longer.end(), {'x', 'y', 'z'});
  EXPECT_EQ(reasonFor(longer), "it has 3 bytes of trailing garbage after its end");
  std::vector<std::uint8_t> older = good;
  older[8] = 1;
  EXPECT_EQ(reasonFor(older), "it is in demo format 1; this program plays format 2");
  std::vector<std::uint8_t> later = good;
  later[8] = 3;
  EXPECT_EQ(reasonFor(later), "it is in demo format 3; this program plays format 2");
  const std::string text = "at 1 press left\n";
  EXPECT_EQ(reasonFor({text.begin(), text.end()}), "it is not a Karvosel demo");
}

TEST(DemoFormat, APayloadMadeWronglyIsRefusedWithItsPlace) {
  const auto ok = payloadWith({1, 0x01, 5}, 1);  // one run: a key test answering 5
  std::string error;
  ASSERT_TRUE(host::readDemo(envelope(ok), error).has_value()) << error;
  ASSERT_TRUE(host::readDemo(envelope(payloadWith({2, 6, 1, 0x10, 9}, 10)), error).has_value()) << error;
  // A getch that waited 2 edges for an 'A'.
  ASSERT_TRUE(host::readDemo(envelope(payloadWith({1, 7, 0xC1, 0x80, 0x08}, 1)), error).has_value()) << error;

  struct Case {
    const char* name;
    std::vector<std::uint8_t> payload;
    const char* reason;
  };
  std::vector<std::uint8_t> tooLong = ok;
  tooLong.push_back(0);
  const Case cases[] = {
      {"unknown kind", payloadWith({1, 9, 0}, 1), "unknown poll kind 9"},
      {"kind zero", payloadWith({1, 0, 0}, 1), "unknown poll kind 0"},
      {"repeat past its answers", payloadWith({1, 0x11, 3}, 3), "a repeat before its answers"},
      {"empty repeat", payloadWith({2, 6, 1, 0x10, 0}, 1), "an empty repeat"},
      {"answer out of range", payloadWith({1, 6, 2}, 1), "an answer out of range for its poll"},
      {"a waited character out of range", payloadWith({1, 7, 0x80, 0x82, 0x08}, 1),  // 2 edges, 100h
       "an answer out of range for its poll"},
      {"a key read never answered", payloadWith({1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 1),
       "an answer out of range for its poll"},
      {"number of eleven bytes",
       payloadWith({1, 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1), "a number too large"},
      {"number above 64 bits", payloadWith({1, 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x02}, 1),
       "a number too large"},
      {"number not shortest", payloadWith({1, 6, 0x81, 0x00}, 1), "a number not in its shortest form"},
      {"count differs", payloadWith({1, 0x01, 5}, 2), "an answer count that does not match the answers"},
      {"front-end end without its call",
       [] {
         auto p = payloadWith({1, 6, 1}, 1, 2);
         p[p.size() - 12] = 0;  // the host call
         return p;
       }(),
       "an end without its call"},
      {"unknown end", payloadWith({1, 6, 1}, 1, 7), "an unknown way of ending"},
      {"bytes after the end", tooLong, "bytes left over after the end"},
      {"cut inside", {ok.begin(), ok.end() - 3}, "runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string reason = reasonFor(envelope(c.payload));
    EXPECT_EQ(reason.rfind("it is damaged: ", 0), 0u) << reason;
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_NE(reason.find(" at byte "), std::string::npos) << reason;
  }
}

TEST(DemoTape, RunsOfAnswersFold) {
  // A wait for a click that finds nothing for an hour of polls, then the
  // frames of play with no input: a handful of runs, a few bytes.
  std::vector<DemoAnswer> answers(250000, {InputPoll::mouseState, 320 << 16 | 100});
  playFrames(answers, 250000, 0, 0);
  const std::vector<DemoRun> runs = fold(answers);
  EXPECT_LE(runs.size(), 2u * (answers.size() / (1 << 16) + 2)) << "one run per batch of answers at most";
  Demo d;
  const std::size_t empty = host::writeDemo(d).size();
  d.runs = runs;
  d.end.answerCount = answers.size();
  EXPECT_LT(host::writeDemo(d).size() - empty, 120u) << "a million answers";
  EXPECT_EQ(unfold(runs), answers);
}

TEST(DemoTape, WhatIsFoldedUnfoldsToTheSameAnswers) {
  // Cycles of every period up to the longest and beyond, runs that break
  // off, and literals, over several batches.
  std::mt19937 random(7);
  std::vector<DemoAnswer> answers;
  // A cycle takes at most a run per answer of its first turn, then one; a
  // cycle longer than the longest period does not fold.
  std::size_t mostRuns = answers.size() / (1 << 16) + 1;
  while (answers.size() < 300000) {
    const std::size_t period = 1 + random() % 11;
    std::vector<DemoAnswer> cycle;
    for (std::size_t i = 0; i < period; ++i) {
      cycle.push_back({static_cast<InputPoll>(1 + random() % 7), random() % 2});
    }
    const std::size_t length = random() % 4000;
    for (std::size_t i = 0; i < length; ++i) answers.push_back(cycle[i % cycle.size()]);
    mostRuns += period > host::kMaxPeriod ? length : std::min(length, period + 1);
  }
  mostRuns += answers.size() / (1 << 16) + 1;
  const std::vector<DemoRun> runs = fold(answers);
  Demo d;
  d.runs = runs;
  d.end.answerCount = answers.size();
  std::string error;
  const auto back = host::readDemo(host::writeDemo(d), error);
  ASSERT_TRUE(back.has_value()) << error;
  EXPECT_EQ(unfold(back->runs), answers);
  EXPECT_LE(runs.size(), mostRuns);
}

}  // namespace
