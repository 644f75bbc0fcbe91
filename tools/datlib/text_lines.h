// SPDX-License-Identifier: GPL-2.0-or-later
// The plain-text files of an extracted archive: lines of words separated by
// blanks; empty lines and lines starting with '#' say nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace dat {

// Calls `use` with the 1-based number and the words of every line that
// says something.
void forEachDataLine(const std::string& text,
                     const std::function<void(int line, const std::vector<std::string>& words)>& use);

// Whether the word is a whole decimal number from `low` to `high`; if so,
// it is stored in `value`.
bool parseNumber(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value);

}  // namespace dat
