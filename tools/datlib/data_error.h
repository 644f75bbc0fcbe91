// SPDX-License-Identifier: GPL-2.0-or-later
// A file that the tools cannot take as it is: missing, unreadable, damaged or
// of the wrong kind. The message says which file and what is wrong.
#pragma once
#include <stdexcept>
#include <string>

namespace dat {

struct DataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace dat
