// SPDX-License-Identifier: GPL-2.0-or-later
// Input answers recorded through the tap and given back replace the devices
// exactly: the same answers at the same virtual times.
#include <deque>
#include <functional>
#include <utility>

#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/input_tap.h"
#include "shell/shell.h"
#include "support/pc_fixture.h"

namespace {

struct Tape : pc::InputTap {
  std::deque<std::pair<pc::InputPoll, std::uint64_t>> answers;
  bool replaying = false;
  std::optional<std::uint64_t> replay(pc::InputPoll poll) override {
    if (!replaying) return std::nullopt;
    EXPECT_FALSE(answers.empty());
    if (answers.empty()) return 0;
    EXPECT_EQ(answers.front().first, poll);
    const std::uint64_t a = answers.front().second;
    answers.pop_front();
    return a;
  }
  void record(pc::InputPoll poll, std::uint64_t answer) override { answers.emplace_back(poll, answer); }
};

// What the program saw, and when.
struct Seen {
  std::vector<std::int64_t> values;
  std::vector<pc::Micros> times;
  bool operator==(const Seen&) const = default;
};

Seen session() {
  Seen s;
  auto note = [&](std::int64_t v) {
    s.values.push_back(v);
    s.times.push_back(pc::machine().now());
  };
  waitForClick();
  note(game.mouseX);
  for (int i = 0; i < 5; ++i) {
    note(pollKey());
    mousePoll();
    mouseReadMotion();
    note(game.mouseButtons);
    note(game.mouseDX);
    waitRetrace();
  }
  note(readKey());
  while (!pc::kbhit()) pc::spin();
  note(pc::getch());
  note(pc::getch());
  return s;
}

TEST(InputTap, AReplayedSessionSeesTheSameAnswersAtTheSameTimes) {
  testpc::ScriptedHost live;
  live.at(3, [](pc::Machine& m) {
    m.mouse.setPosition(301, 20);
    m.mouse.setButton(0, true);
  });
  live.at(5, [](pc::Machine& m) {
    m.mouse.move(9, -4);
    m.keyboard.push({0x1E, 'a'});
  });
  live.at(6, [](pc::Machine& m) { m.mouse.setButton(0, false); });
  live.at(12, [](pc::Machine& m) { m.keyboard.push({0x1C, 13}); });
  live.at(15, [](pc::Machine& m) { m.keyboard.push({0x48, 0}); });
  Tape tape;
  pc::powerOn(live).setInputTap(&tape);
  resetGameState();
  const Seen recorded = session();
  ASSERT_FALSE(tape.answers.empty());

  testpc::ScriptedHost silent;  // no input at all: everything comes from the tape
  tape.replaying = true;
  pc::powerOn(silent).setInputTap(&tape);
  resetGameState();
  const Seen replayed = session();
  EXPECT_EQ(replayed, recorded);
  EXPECT_TRUE(tape.answers.empty());
  EXPECT_EQ(recorded.values.front(), 150);
  EXPECT_EQ(recorded.values.back(), 0x48);
  pc::powerOff();
}

// The tape holds one answer for each call the program made, and nothing of
// the PC's own work inside a call.
TEST(InputTap, EachCallLeavesItsOneAnswer) {
  using Answers = std::deque<std::pair<pc::InputPoll, std::uint64_t>>;
  using pc::InputPoll;
  struct Case {
    const char* what;
    std::function<void(testpc::ScriptedHost&)> input;  // at frame 0, or later
    std::function<void()> call;
    Answers tape;
  };
  auto keyNow = [](std::uint8_t scan, std::uint8_t ch) {
    return [=](testpc::ScriptedHost&) { pc::machine().keyboard.push({scan, ch}); };
  };
  auto none = [](testpc::ScriptedHost&) {};
  const Case cases[] = {
      {"pollKey that finds a key",
       keyNow(0x1E, 'a'),
       [] { pollKey(); },
       {{InputPoll::keyTest, 0x11E61}, {InputPoll::keyRead, 0x1E61}}},
      {"pollKey that finds none", none, [] { pollKey(); }, {{InputPoll::keyTest, 0}}},
      // Six edges: the end of retrace 0, then the start and end of 1 and 2,
      // then the start of 3.
      {"readKey that waits for its key",
       [](testpc::ScriptedHost& h) { h.at(3, [](pc::Machine& m) {
                                       m.keyboard.push({0x1C, 13});
                                     }); },
       [] { readKey(); },
       {{InputPoll::keyRead, pc::waitedAnswer(6, 0x1C0D)}}},
      {"kbhit and getch with a key waiting",
       keyNow(0x10, 'q'),
       [] {
         pc::kbhit();
         pc::getch();
       },
       {{InputPoll::kbhit, 1}, {InputPoll::getch, 'q'}}},
      {"getch that waits for an extended key, then its second half",
       [](testpc::ScriptedHost& h) { h.at(1, [](pc::Machine& m) {
                                       m.keyboard.push({0x48, 0xE0});
                                     }); },
       [] {
         pc::getch();
         pc::getch();
       },
       {{InputPoll::getch, pc::waitedAnswer(2, 0)}, {InputPoll::getch, 0x48}}},
      {"waitForClick with the left button held",
       [](testpc::ScriptedHost&) { pc::machine().mouse.setButton(0, true); },
       [] { waitForClick(); },
       {{InputPoll::mouseState, 1ULL << 32 | 320 << 16 | 100}}},
      {"waitRetrace", none, [] { waitRetrace(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testpc::ScriptedHost h;
    Tape tape;
    pc::powerOn(h).setInputTap(&tape);
    resetGameState();
    c.input(h);
    c.call();
    EXPECT_EQ(tape.answers, c.tape);
    pc::powerOff();
  }
}

// A replay of a wait whose end the recording never saw waits until the run
// is ended from outside.
TEST(InputTap, AWaitNeverAnsweredWaitsOnUntilTheRunEnds) {
  struct Forever : pc::InputTap {
    std::optional<std::uint64_t> replay(pc::InputPoll) override { return pc::kNeverAnswered; }
    void record(pc::InputPoll, std::uint64_t) override { ADD_FAILURE() << "nothing is recorded in a replay"; }
  } tape;
  struct Ended {};
  testpc::ScriptedHost h;
  h.at(500, [](pc::Machine&) { throw Ended{}; });
  pc::powerOn(h).setInputTap(&tape);
  resetGameState();
  h.at(2, [](pc::Machine& m) { m.keyboard.push({0x1C, 13}); });  // the devices count for nothing
  EXPECT_THROW(readKey(), Ended);
  EXPECT_EQ(pc::machine().now(), pc::retraceStart(500));
  pc::powerOff();
}

}  // namespace
