// SPDX-License-Identifier: GPL-2.0-or-later
// The shapes the pictures are painted from: a rim's closed pockets filled,
// its open bays and gaps left clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artgen/mask.h"

namespace {

art::Mask fromRows(const std::vector<std::string>& rows) {
  art::Mask m(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (rows[y][x] == '#') m.put(x, y);
  return m;
}

std::vector<std::string> toRows(const art::Mask& m) {
  std::vector<std::string> rows;
  for (int y = 0; y < m.height; ++y) {
    rows.emplace_back();
    for (int x = 0; x < m.width; ++x) rows.back() += m.at(x, y) ? '#' : '.';
  }
  return rows;
}

TEST(MaskFilled, FillsClosedPocketsAndKeepsWhatReachesTheEdge) {
  // A ring with a pocket, a bay open to the right, and a pocket that meets
  // the outside only corner to corner, which is still closed.
  const art::Mask m = fromRows({
      "#####.....",
      "#..##.####",
      "#####.#...",
      "......####",
      "###.......",
      "#.#.......",
      ".###......",
  });
  EXPECT_EQ(toRows(art::filled(m)), (std::vector<std::string>{
                                        "#####.....",
                                        "#####.####",
                                        "#####.#...",
                                        "......####",
                                        "###.......",
                                        "###.......",
                                        ".###......",
                                    }));
}

TEST(MaskFilled, LeavesAShapeWithoutHolesAsItIs) {
  const art::Mask m = fromRows({"....", ".##.", "#..#", "...."});
  EXPECT_EQ(toRows(art::filled(m)), toRows(m));
}

}  // namespace
