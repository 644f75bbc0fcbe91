// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/score_text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "datlib/data_error.h"
#include "datlib/text_lines.h"

namespace dat {

namespace {

// Turns the fixed-size score records into text and back. Both writers go through recordWords,
// which escapes the initials and level mark and multiplies stored units up to points;
// parseScoreFile reverses this with unescape and a division, and putRecord then stores the record.
// Escaping space and '#' keeps each field a single word and keeps a record from being skipped as a
// comment. This constant is 64 bits wide so that the products with 32-bit unit counts do not
// overflow.
constexpr std::int64_t kPointsPerUnit = rledat::kPointsPerUnit;

std::string escape(const std::uint8_t* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = bytes[i];
    // A '#' becomes \x23 and a zero byte \x00, so the result can pass through %s without ending
    // early.
    if (b > 0x20 && b < 0x7F && b != '#' && b != '\\') {
      out += static_cast<char>(b);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

// On failure out holds whatever was decoded up to the bad escape, so callers must test the result
// first.
bool unescape(const std::string& word, std::vector<std::uint8_t>& out) {
  out.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '\\') {
      out.push_back(static_cast<std::uint8_t>(word[i]));
      continue;
    }
    // The last digit sits at i + 3 and must lie inside the word: "\x41" has four characters and
    // just passes, "\x4" does not.
    if (i + 3 >= word.size()) return false;
    if (word[i + 1] != 'x' || !std::isxdigit(static_cast<unsigned char>(word[i + 2])) ||
        !std::isxdigit(static_cast<unsigned char>(word[i + 3])))
      return false;
    out.push_back(static_cast<std::uint8_t>(std::stoi(word.substr(i + 2, 2), nullptr, 16)));
    // Skips the x and both digits; the loop's own step skips the backslash.
    i += 3;
  }
  return true;
}

// The format must take a string, a long long and a string, in that order.
std::string recordWords(const ScoreTail& tail, std::size_t record, const char* format) {
  const std::uint8_t* r = tail.data() + record * rledat::kScoreRecordBytes;
  char line[96];
  std::snprintf(line, sizeof line, format, escape(r, rledat::kInitials).c_str(),
                static_cast<long long>(rledat::recordUnits(r)) * kPointsPerUnit,
                escape(r + rledat::kLevelMarkOffset, 1).c_str());
  return line;
}

}  // namespace

std::string formatScoreFile(const ScoreTail& tail) {
  std::string text =
      "# High scores, best first: initials, points, level (1 to 8, or C for a won game).\n"
      "# Bytes outside printable ASCII, and space, '#' and '\\', are written \\xHH.\n";
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) text += recordWords(tail, i, "%s %lld %s\n");
  return text;
}

ScoreTail parseScoreFile(const std::string& text, const std::string& name) {
  ScoreTail tail{};
  std::size_t records = 0;
  forEachDataLine(text, [&](int line, const std::vector<std::string>& words) {
    const std::string where = name + " line " + std::to_string(line);
    // Tested before putRecord, which would otherwise write past the tail.
    if (records == rledat::kScoreRecords) throw DataError(where + ": more than ten scores");
    if (words.size() != 3) throw DataError(where + ": expected \"initials points level\"");
    std::vector<std::uint8_t> initials;
    if (!unescape(words[0], initials) || initials.size() != rledat::kInitials)
      throw DataError(where + ": initials \"" + words[0] + "\" are not three characters");
    std::int64_t points = 0;
    // The limits are the 32-bit unit range times the points per unit, so the division below is
    // exact and its result fits the cast: 25000 points are stored as 50 units.
    if (!parseNumber(words[1], INT32_MIN * kPointsPerUnit, INT32_MAX * kPointsPerUnit, points) ||
        points % kPointsPerUnit != 0)
      throw DataError(where + ": points \"" + words[1] + "\" are not a multiple of 500 the table can hold");
    std::vector<std::uint8_t> mark;
    if (!unescape(words[2], mark) || mark.size() != 1)
      throw DataError(where + ": level \"" + words[2] + "\" is not one character");
    rledat::putRecord(tail.data() + records * rledat::kScoreRecordBytes, reinterpret_cast<const char*>(initials.data()),
                      static_cast<std::int32_t>(points / kPointsPerUnit), static_cast<char>(mark[0]));
    ++records;
  });
  if (records != rledat::kScoreRecords)
    throw DataError(name + ": " + std::to_string(records) + " scores, expected ten");
  return tail;
}

std::string formatScoreTable(const ScoreTail& tail) {
  std::string text = "Rank  Initials        Points  Level\n";
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) {
    char rank[8];
    std::snprintf(rank, sizeof rank, "%4zu  ", i + 1);
    // Three initials that are all escaped take 12 characters, so the columns stay aligned even
    // then.
    text += rank + recordWords(tail, i, "%-12s %10lld  %s\n");
  }
  return text;
}

}  // namespace dat
