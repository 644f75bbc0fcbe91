#include "host/common/demo_state.h"

#include <algorithm>
#include <string>

#include "host/common/demo_hash.h"
#include "shell/state_dump.h"

namespace host {
namespace {

std::uint64_t hashOf(std::string json, const std::uint8_t* window, const std::uint8_t* colours, std::size_t n) {
  // The data file's name is no part of the game: a replay reads the same
  // bytes under another name.
  const std::string key = "\n  \"dataFileName\": ";
  if (const std::size_t at = json.find(key); at != std::string::npos) {
    json.erase(at, json.find('\n', at + 1) - at);
  }
  std::uint64_t h = hash64(json);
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
  if (text) std::copy(text, text + out.size(), out.begin());
}

}  // namespace

std::uint64_t stateHash(const pc::Machine& pc) {
  std::array<std::uint8_t, 256 * 3 + 1> colours{};
  copyColours(pc, colours);
  return hashOf(gameStateJson(), pc.vga.memory(), colours.data(), colours.size());
}

void StateSnapshot::take(const pc::Machine& pc) {
  game_ = game;
  copyText(game.scoreText, scoreText_);
  copyText(game.timeText, timeText_);
  std::copy(pc.vga.memory(), pc.vga.memory() + pc::kWindowSize, window_.begin());
  copyColours(pc, colours_);
}

std::uint64_t StateSnapshot::hash() const {
  // The dump reads the game's own variables: they stand in for the kept
  // ones for as long as it takes.
  const GameState live = game;
  game = game_;
  std::array<char, 11> score = scoreText_, time = timeText_;
  if (game.scoreText) game.scoreText = score.data();
  if (game.timeText) game.timeText = time.data();
  std::string json = gameStateJson();
  game = live;
  return hashOf(std::move(json), window_.data(), colours_.data(), colours_.size());
}

}  // namespace host
