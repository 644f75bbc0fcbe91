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
constexpr Entry kShipped[10] = {
    {"OSP", 25000, '4'}, {"ACE", 21500, '4'}, {"KAR", 18000, '3'}, {"ZAP", 14500, '3'},
    {"SUN", 11000, '3'}, {"JET", 8500, '2'},  {"ORB", 6000, '2'},  {"MAX", 4500, '2'},
    {"VGA", 3000, '1'},  {"DOS", 2000, '1'},
};
}  // namespace

std::array<std::uint8_t, 80> shippedScores() {
  std::array<std::uint8_t, 80> tail{};
  for (int i = 0; i < 10; ++i) {
    std::uint8_t* r = tail.data() + 8 * i;
    const Entry& e = kShipped[i];
    for (int k = 0; k < 3; ++k) r[k] = static_cast<std::uint8_t>(e.initials[k]);
    const auto units = static_cast<std::uint32_t>(e.points / 500);
    for (int k = 0; k < 4; ++k) r[3 + k] = static_cast<std::uint8_t>(units >> (8 * k));
    r[7] = static_cast<std::uint8_t>(e.levelMark);
  }
  return tail;
}

}  // namespace dat
