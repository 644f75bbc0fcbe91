// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual PC for unit tests: a host that records what reaches it and
// delivers input at chosen frames, and a fixture that powers the PC on with
// the game state at its start values.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "pc/dos.h"
#include "pc/machine.h"
#include "shell/game_state.h"

namespace testpc {

class ScriptedHost : public pc::Host {
 public:
  using Action = std::function<void(pc::Machine&)>;

  // Runs `action` when the clock reaches the start of retrace `frame`.
  void at(pc::Frame frame, Action action) { actions_[frame].push_back(std::move(action)); }
  void onEveryRetrace(Action action) { everyRetrace_ = std::move(action); }

  void retrace(pc::Machine& m, pc::Frame frame) override {
    retraces.push_back(frame);
    if (everyRetrace_) everyRetrace_(m);
    auto it = actions_.find(frame);
    if (it == actions_.end()) return;
    for (Action& a : it->second) a(m);
  }
  void tone(pc::Machine&, const pc::Tone& t) override { tones.push_back(t); }

  std::vector<pc::Frame> retraces;
  std::vector<pc::Tone> tones;

 private:
  std::map<pc::Frame, std::vector<Action>> actions_;
  Action everyRetrace_;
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
