// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_state.h"

#include <algorithm>
#include <string>

#include "host/common/demo_hash.h"
#include "host/common/state_dump.h"

namespace host {
namespace {

// Reduces the game's variables, the display window, and the colours with the video mode to one
// number, each hash passed into the next, so the order is part of the result. stateHash feeds it
// the live state; StateSnapshot copies that state in take and feeds the copy in hash.
std::uint64_t hashOf(const GameState& state, const std::uint8_t* window, const std::uint8_t* colours, std::size_t n) {
  std::uint64_t h = hash64(replayStateJson(state));
  h = hash64(window, pc::kWindowSize, h);
  return hash64(colours, n, h);
}

template <class Colours>
void copyColours(const pc::Machine& pc, Colours& out) {
  for (int i = 0; i < 256; ++i) {
    std::copy(pc.vga.colour(i).begin(), pc.vga.colour(i).end(), out.begin() + 3 * i);
  }
  out.back() = pc.vga.mode();
}

void copyText(const char* text, std::array<char, 11>& out) {
  // Copies all 11 bytes whatever they hold. A null text leaves the old bytes in place, which
  // hash() then passes over.
  if (text) std::copy(text, text + out.size(), out.begin());
}

}  // namespace

std::uint64_t stateHash(const pc::Machine& pc) {
  std::array<std::uint8_t, 256 * 3 + 1> colours{};
  copyColours(pc, colours);
  return hashOf(game, pc.vga.memory(), colours.data(), colours.size());
}

void StateSnapshot::take(const pc::Machine& pc) {
  game_ = game;
  copyText(game.scoreText, scoreText_);
  copyText(game.timeText, timeText_);
  std::copy(pc.vga.memory(), pc.vga.memory() + pc::kWindowSize, window_.begin());
  copyColours(pc, colours_);
}

std::uint64_t StateSnapshot::hash() const {
  // The kept variables, with the texts they kept.
  GameState kept = game_;
  std::array<char, 11> score = scoreText_, time = timeText_;
  // The copied pointers still lead to the live texts, so they are turned to the kept bytes; null
  // stays null.
  if (kept.scoreText) kept.scoreText = score.data();
  if (kept.timeText) kept.timeText = time.data();
  return hashOf(kept, window_.data(), colours_.data(), colours_.size());
}

}  // namespace host
