// SPDX-License-Identifier: CC0-1.0
// Entry 33: the high-score entry screen, drawn at (80, 50) over the last
// play screen. The game types the initials at screen (184 + 8p, 136) in
// colour 252 on 3, so the field under them is painted in 3.
#include <string>

#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {
constexpr int kWidth = 160, kHeight = 104;
constexpr int kFieldX = 184 - 80, kFieldY = 136 - 50, kFieldCells = 3;

// The ROM text, doubled to the right and shaded from the top down.
void paintGoldHeading(Canvas& c, const ArtSet& art, const std::string& text, int y) {
  const Mask m = romText(text);
  Mask bold(m.width + 1, m.height);
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx <= m.width; ++mx)
      if (m.at(mx, my) || m.at(mx - 1, my)) bold.put(mx, my);
  const int x = (kWidth - bold.width) / 2;
  paint(c, bold, x + 1, y + 1, art.ramp("night")[0]);
  const Ramp& gold = art.ramp("gold");
  paint(c, bold, x, y, [&](int, int my) { return gold[15 - my]; });
}
}  // namespace

std::vector<std::uint8_t> scoreEntryTextInks(const ArtSet& art) {
  std::vector<std::uint8_t> inks{art.ramp("ice")[13], art.colour("status")};
  for (int i = 0; i < 16; ++i) inks.push_back(art.ramp("gold")[i]);
  return inks;
}

Canvas drawScoreEntry(const ArtSet& art) {
  Canvas c(kWidth, kHeight);
  const Ramp& night = art.ramp("night");
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) c.set(x, y, night.dithered(0.34 - 0.22 * y / kHeight, x, y));
  paintBevel(c, art, 0, 0, kWidth - 1, kHeight - 1, 3, true);

  paintGoldHeading(c, art, "NEW HIGH SCORE!", 9);
  const Ramp& violet = art.ramp("violet");
  for (int x = 12; x < kWidth - 12; ++x) {
    const int d = x < kWidth / 2 ? kWidth / 2 - x : x - kWidth / 2;
    c.set(x, 21, violet[8 - d * 8 / (kWidth / 2 - 10)]);
  }

  // Above the place of the "You win!!" box that a won game draws over this
  // screen (rows 43 to 57 here).
  const std::uint8_t ink = scoreEntryTextInks(art).front(), shadow = night[0];
  for (const auto& [text, y] : {std::pair<std::string, int>{"Enter your", 24}, {"initials", 33}}) {
    paintShadowText(c, romText(text), 104 - romTextWidth(text) / 2, y, ink, shadow);
  }

  const Canvas cup = art.sprite("trophy");
  c.blit(cup, 22, 52, true);
  paintSparkle(c, art, 58, 40, 3);
  paintSparkle(c, art, 14, 86, 2);

  // The field: a sunken slot, its inside in colour 3 like the cells typed.
  paintShadowText(c, romText("NAME"), kFieldX - 42, kFieldY, art.colour("status"), shadow);
  paintBevel(c, art, kFieldX - 3, kFieldY - 3, kFieldX + 8 * kFieldCells + 2, kFieldY + 10, 2, false);
  c.fill(kFieldX - 1, kFieldY - 1, kFieldX + 8 * kFieldCells, kFieldY + 8, art.ramp("ui")[16]);
  c.fill(kFieldX, kFieldY, kFieldX + 8 * kFieldCells - 1, kFieldY + 7, art.colour("stars") + 2);
  return c;
}

}  // namespace art
