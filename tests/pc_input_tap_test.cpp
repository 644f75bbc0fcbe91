// SPDX-License-Identifier: GPL-2.0-or-later
// Input answers recorded through the tap and given back replace the devices
// exactly: the same answers at the same virtual times.
#include <deque>
#include <utility>

#include "dev/dev.h"
#include "gfx/gfx.h"
#include "pc/input_tap.h"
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

}  // namespace
