#include "host/common/demo_hash.h"

namespace host {
namespace {
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t step(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> 32);
}
}  // namespace

std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t h) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    for (int b = 7; b >= 0; --b) word = word << 8 | p[i + static_cast<std::size_t>(b)];
    h = step(h, word);
  }
  // The last few bytes, with their count, so that "ab" and "ab\0" differ.
  std::uint64_t rest = size - i;
  for (std::size_t b = 0; i + b < size; ++b) rest |= static_cast<std::uint64_t>(p[i + b]) << (8 * (b + 1));
  return step(h, rest);
}

}  // namespace host
