// SPDX-License-Identifier: GPL-2.0-or-later
// The 64-bit hash behind every checksum of a demo: of the data file, of the
// demo's own bytes and of the game's state. Eight bytes at a time (read as
// little-endian words, so the value is the same on every machine) in four
// interleaved lanes; every step is a bijection of the running value, so that
// one changed word always changes the result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

inline constexpr std::uint64_t kHashStart = 0xCBF29CE484222325ULL;

// Carries on from `h`, so that several pieces hash as one.
std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t h = kHashStart);
inline std::uint64_t hash64(std::string_view text, std::uint64_t h = kHashStart) {
  return hash64(text.data(), text.size(), h);
}

}  // namespace host
