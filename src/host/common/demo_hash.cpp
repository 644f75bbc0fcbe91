// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/demo_hash.h"

#include <bit>
#include <cstring>

namespace host {
namespace {
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t step(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> 32);
}

std::uint64_t littleEndianWord(const std::uint8_t* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, 8);
  } else {
    for (int b = 7; b >= 0; --b) word = word << 8 | p[b];
  }
  return word;
}
}  // namespace

std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t h) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  // Four lanes side by side, so that the multiplications overlap.
  std::uint64_t lanes[4] = {h, h + 1, h + 2, h + 3};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    for (std::size_t k = 0; k < 4; ++k) lanes[k] = step(lanes[k], littleEndianWord(p + i + 8 * k));
  }
  for (; i + 8 <= size; i += 8) lanes[0] = step(lanes[0], littleEndianWord(p + i));
  // The last few bytes, with their count, so that "ab" and "ab\0" differ.
  std::uint64_t rest = size - i;
  for (std::size_t b = 0; i + b < size; ++b) rest |= static_cast<std::uint64_t>(p[i + b]) << (8 * (b + 1));
  std::uint64_t out = step(lanes[0], rest);
  for (std::size_t k = 1; k < 4; ++k) out = step(out, lanes[k]);
  return out;
}

}  // namespace host
