// SPDX-License-Identifier: GPL-2.0-or-later
#include "datlib/shipped_scores.h"

namespace dat {

namespace {
struct Entry {
  char initials[4];
  std::int32_t points;
  char levelMark;
};

// Modest scores, so that a fair first game already makes the list.
constexpr Entry kShipped[rledat::kScoreRecords] = {
    {"OSP", 25000, '4'}, {"ACE", 21500, '4'}, {"KAR", 18000, '3'}, {"ZAP", 14500, '3'}, {"SUN", 11000, '3'},
    {"JET", 8500, '2'},  {"ORB", 6000, '2'},  {"MAX", 4500, '2'},  {"VGA", 3000, '1'},  {"DOS", 2000, '1'},
};
}  // namespace

rledat::ScoreTail shippedScores() {
  rledat::ScoreTail tail{};
  for (std::size_t i = 0; i < rledat::kScoreRecords; ++i) {
    const Entry& e = kShipped[i];
    rledat::putRecord(tail.data() + i * rledat::kScoreRecordBytes, e.initials, e.points / rledat::kPointsPerUnit,
                      e.levelMark);
  }
  return tail;
}

}  // namespace dat
