// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual PC for unit tests: a host that records what reaches it and
// delivers input at chosen frames, and a fixture that powers the PC on with
// the game state at its start values.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/game_state.h"
#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/shell.h"

namespace testpc {

// Thrown when a run waits past the host's frame limit: the game is stuck
// waiting for input that the test never gives.
struct Stuck : std::runtime_error {
  Stuck() : std::runtime_error("the game waited past the frame limit") {}
};

class ScriptedHost : public pc::NullHost {
 public:
  using Action = std::function<void(pc::Machine&)>;

  // Runs `action` at the first retrace at or after `frame`; the actions of
  // one frame in the order given.
  void at(pc::Frame frame, Action action) {
    std::size_t i = steps_.size();
    steps_.push_back({frame, std::move(action)});
    while (i > next_ && steps_[i - 1].frame > steps_[i].frame) {
      std::swap(steps_[i - 1], steps_[i]);
      --i;
    }
  }

  void retrace(pc::Machine& m, pc::Frame frame) override {
    if (frame > frameLimit) throw Stuck();
    retraces.push_back(frame);
    while (next_ < steps_.size() && steps_[next_].frame <= frame) steps_[next_++].action(m);
    if (watch) watch(m, frame);
  }
  void tone(pc::Machine&, const pc::Tone& t) override { tones.push_back(t); }

  std::vector<pc::Frame> retraces;
  std::vector<pc::Tone> tones;
  pc::Frame frameLimit = 200000;
  // Called at every retrace after the due actions, to watch the screen.
  std::function<void(pc::Machine&, pc::Frame)> watch;

 private:
  struct Step {
    pc::Frame frame;
    Action action;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

class PcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::powerOn(host);
    resetGameState();
  }
  void TearDown() override {
    resetGameState();
    pc::powerOff();
  }
  pc::Machine& machine() { return pc::machine(); }
  std::uint8_t* window() { return pc::machine().vga.memory(); }
  std::uint8_t at(int x, int y) const { return pc::machine().vga.memory()[(y * 320 + x) & 0xFFFF]; }

  ScriptedHost host;
};

// Line `row` of a text screen, without the blanks at its end.
inline std::string textLine(const pc::TextScreen& screen, int row) {
  std::string line;
  for (int column = 0; column < pc::kTextColumns; ++column) line += static_cast<char>(screen.cell(column, row).ch);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

// Runs `body`, which must end the program, and returns its exit status.
inline int exitStatusOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const pc::ProgramExit& e) {
    return e.status;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace testpc
