// SPDX-License-Identifier: GPL-2.0-or-later
// The process's environment as the front ends read it.
#pragma once
#include <cstdlib>
#include <string>

namespace host {

// The variable's value, or empty when it is not set.
inline std::string envOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

}  // namespace host
