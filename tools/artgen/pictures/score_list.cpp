// SPDX-License-Identifier: CC0-1.0
// Entry 32: the high-score list. The game prints ten rows over it, initials
// at x 68, score at 137 and level mark at 241, at y 45 + 9i, black on colour
// 186, so the panel under them is plain 186.
#include <string>

#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {
constexpr int kPanelX0 = 60, kPanelY0 = 40, kPanelX1 = 257, kPanelY1 = 141;
constexpr int kFirstRow = 45, kRowStep = 9;
}  // namespace

Canvas drawScoreList(const ArtSet& art) {
  Canvas c(320, 200);
  SkyStyle sky;
  sky.seed = 73;
  sky.glow = 0.5;
  paintSky(c, art, sky, [](int x, int) { return x < 60 || x > 260 ? 1.0 : 0.35; });
  paintStars(c, art, 33, 300, 5, [](int x, int y) { return x < 50 || x > 270 || y < 22 || y > 155; });

  const Mask title = sheetText(art.logo, "HALL OF FAME", 3);
  paintChromeText(c, art, title, (320 - title.width) / 2, 5, Metal::gold);

  // Metal frame, a dark heading strip, then the plain list panel.
  paintPlate(c, art, kPanelX0 - 6, 24, kPanelX1 + 6, kPanelY1 + 6, 3);
  const Ramp& night = art.ramp("night");
  c.fill(kPanelX0 - 1, 28, kPanelX1 + 1, 38, night[2]);
  paintBevel(c, art, kPanelX0 - 2, 27, kPanelX1 + 2, 39, 1, false);
  const std::uint8_t head = art.colour("text"), shadow = night[0];
  paintShadowText(c, romText("NAME"), 68 - 4, 30, head, shadow);
  paintShadowText(c, romText("SCORE"), 137, 30, head, shadow);
  paintShadowText(c, romText("LVL"), 241 - 8, 30, head, shadow);

  c.fill(kPanelX0, kPanelY0, kPanelX1, kPanelY1, art.colour("panel"));
  paintBevel(c, art, kPanelX0 - 1, kPanelY0 - 1, kPanelX1 + 1, kPanelY1 + 1, 1, false);

  // Places 1 to 10 beside the panel, the first three in gold, silver and bronze.
  for (int i = 0; i < 10; ++i) {
    const std::string place = std::to_string(i + 1) + ".";
    const std::uint8_t colour = i == 0   ? art.ramp("gold")[14]
                                : i == 1 ? art.ramp("steel")[14]
                                : i == 2 ? art.ramp("rock")[12]
                                         : art.ramp("ice")[11];
    paintShadowText(c, romText(place), kPanelX0 - 10 - romTextWidth(place), kFirstRow + kRowStep * i, colour, shadow);
  }

  paintClimbingShip(c, art, 14, 136, 14);
  c.blit(art.sprite("rock_1"), 282, 58, true);
  c.blit(art.sprite("rock_4"), 272, 150, true);

  const std::string click = "Click to return";
  paintShadowText(c, romText(click), (320 - romTextWidth(click)) / 2, 182, art.ramp("ice")[13], shadow);
  return c;
}

}  // namespace art
