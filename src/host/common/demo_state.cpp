#include "host/common/demo_state.h"

#include <array>

#include "host/common/demo_hash.h"
#include "shell/state_dump.h"

namespace host {

std::uint64_t stateHash(const pc::Machine& pc) {
  std::string json = gameStateJson();
  // The data file's name is no part of the game: a replay may read the same
  // bytes under another name.
  const std::string key = "\n  \"dataFileName\": ";
  if (const std::size_t at = json.find(key); at != std::string::npos) {
    json.erase(at, json.find('\n', at + 1) - at);
  }
  std::uint64_t h = hash64(json);
  h = hash64(pc.vga.memory(), pc::kWindowSize, h);
  std::array<std::uint8_t, 256 * 3 + 1> colours{};
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) colours[static_cast<std::size_t>(3 * i + c)] = pc.vga.colour(i)[static_cast<std::size_t>(c)];
  }
  colours.back() = pc.vga.mode();
  return hash64(colours.data(), colours.size(), h);
}

}  // namespace host
