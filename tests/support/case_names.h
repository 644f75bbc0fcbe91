// SPDX-License-Identifier: GPL-2.0-or-later
// Names for parameterised cases, so that every case shows under a name of
// its own, the same in every build.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// The case's own `name` field.
inline constexpr auto byName = [](const auto& info) { return std::string(info.param.name); };

// `prefix` and the number, with "Minus" for a sign: "Level3", "XMinus5".
inline std::string numbered(const std::string& prefix, long long n) {
  return prefix + (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n));
}

}  // namespace testsupport
