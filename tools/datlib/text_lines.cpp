// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/text_lines.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace dat {

// Splits text into numbered lines of words for the parsers and checks their whole numbers. Skipped
// lines are counted too, so the numbers match the file, and an exception thrown by the callback
// ends the walk.
void forEachDataLine(const std::string& text,
                     const std::function<void(int line, const std::vector<std::string>& words)>& use) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.empty() || words[0][0] == '#') continue;
    use(number, words);
  }
}

bool parseNumber(const std::string& word, std::int64_t low, std::int64_t high, std::int64_t& value) {
  if (word.empty() || word.size() > 20) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  // "12x" stops short of the terminator and an overflow sets errno; either way value stays
  // untouched.
  if (errno != 0 || *end != '\0' || v < low || v > high) return false;
  value = v;
  return true;
}

}  // namespace dat
