// SPDX-License-Identifier: CC0-1.0
// Entry 33: the high-score entry screen, drawn at (80, 50) over the last
// play screen. The game types the initials at screen (184 + 8p, 136) in
// colour 252 on 3, so the field under them is painted in 3.
#include <string>
#include <vector>

#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {
constexpr int kWidth = 160, kHeight = 104;
constexpr int kFieldX = 184 - 80, kFieldY = 136 - 50, kFieldCells = 3;

// The screen's words, each with its shadow one pixel down and right. The
// prompt stands above the place of the "You win!!" box that a won game
// draws over this screen.
struct Words {
  const char* text;
  int x, y;
};
// The heading's ROM text, doubled to the right.
Mask heading() {
  const Mask m = romText("NEW HIGH SCORE!");
  Mask bold(m.width + 1, m.height);
  for (int my = 0; my < m.height; ++my)
    for (int mx = 0; mx <= m.width; ++mx)
      if (m.at(mx, my) || m.at(mx - 1, my)) bold.put(mx, my);
  return bold;
}
constexpr int kHeadingY = 9;
constexpr int kPromptCentre = 104;
const Words kPrompt[] = {{"Enter your", kPromptCentre - romTextWidth("Enter your") / 2, 24},
                         {"initials", kPromptCentre - romTextWidth("initials") / 2, 33}};
const Words kNameTag{"NAME", kFieldX - 42, kFieldY};

PixelBox shadowedBox(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
}  // namespace

std::vector<PixelBox> scoreEntryTextBoxes() {
  const Mask h = heading();
  std::vector<PixelBox> out{shadowedBox((kWidth - h.width) / 2, kHeadingY, h.width, h.height)};
  for (const Words& w : kPrompt) out.push_back(shadowedBox(w.x, w.y, romTextWidth(w.text), 8));
  out.push_back(shadowedBox(kNameTag.x, kNameTag.y, romTextWidth(kNameTag.text), 8));
  // The initials the game types into the field.
  out.push_back({kFieldX, kFieldY, kFieldX + 8 * kFieldCells - 1, kFieldY + 7});
  return out;
}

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

  // Shaded from the top down.
  const Mask h = heading();
  const int headingX = (kWidth - h.width) / 2;
  paint(c, h, headingX + 1, kHeadingY + 1, night[0]);
  const Ramp& gold = art.ramp("gold");
  paint(c, h, headingX, kHeadingY, [&](int, int my) { return gold[15 - my]; });
  const Ramp& violet = art.ramp("violet");
  for (int x = 12; x < kWidth - 12; ++x) {
    const int d = x < kWidth / 2 ? kWidth / 2 - x : x - kWidth / 2;
    c.set(x, 21, violet[8 - d * 8 / (kWidth / 2 - 10)]);
  }

  const std::uint8_t ink = scoreEntryTextInks(art).front(), shadow = night[0];
  for (const Words& w : kPrompt) paintShadowText(c, romText(w.text), w.x, w.y, ink, shadow);

  const Canvas cup = art.sprite("trophy");
  c.blit(cup, 22, 52, true);
  paintSparkle(c, art, 58, 40, 3);
  paintSparkle(c, art, 14, 86, 2);

  // The field: a sunken slot, its inside in colour 3 like the cells typed.
  paintShadowText(c, romText(kNameTag.text), kNameTag.x, kNameTag.y, art.colour("status"), shadow);
  paintBevel(c, art, kFieldX - 3, kFieldY - 3, kFieldX + 8 * kFieldCells + 2, kFieldY + 10, 2, false);
  c.fill(kFieldX - 1, kFieldY - 1, kFieldX + 8 * kFieldCells, kFieldY + 8, art.ramp("ui")[16]);
  c.fill(kFieldX, kFieldY, kFieldX + 8 * kFieldCells - 1, kFieldY + 7, art.colour("stars") + 2);
  return c;
}

}  // namespace art
