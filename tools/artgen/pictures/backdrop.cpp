// SPDX-License-Identifier: CC0-1.0
// Entry 3: the level-cleared screen. The game draws the next planet centred
// on (160, 76) over it and the planet's name in a box at (127, 0).
#include "artgen/detmath.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {
// The name box the game draws: 8 characters at (127, 0).
constexpr int kBoxX0 = 127, kBoxY0 = 0, kBoxX1 = 197, kBoxY1 = 14;

// A small spiral galaxy, seen at a slant.
void paintGalaxy(Canvas& c, const ArtSet& art, double gx, double gy, double size) {
  const Shades arms = shades(art, {{"night", 6, 12}, {"blue", 7, 11}, {"ice", 10, 15}});
  for (int y = floorI(gy - size); y <= floorI(gy + size); ++y)
    for (int x = floorI(gx - 2 * size); x <= floorI(gx + 2 * size); ++x) {
      const double u = (x - gx) / (2 * size), v = (y - gy) / (size * 0.8);
      const double r = sqrtD(u * u + v * v);
      if (r >= 1) continue;
      const double a = atan2D(v, u);
      const double spiral = 0.5 + 0.5 * cosD(2 * a - 7 * r);
      const double s = 0.55 * (1 - r) * (1 - r) * (0.4 + 0.6 * spiral) + 0.95 * (1 - smoothstep(0, 0.22, r));
      if (s < 0.1) continue;
      if (s * 1.4 > bayer4(x, y)) c.set(x, y, arms.dithered(s, x, y));
    }
}

// The metal tab hanging from the top that holds the planet's name.
void paintNameTab(Canvas& c, const ArtSet& art) {
  const Ramp& steel = art.ramp("steel");
  const int x0 = kBoxX0 - 16, x1 = kBoxX1 + 16, y1 = kBoxY1 + 5;
  for (int y = 0; y <= y1; ++y) {
    const int cut = y > y1 - 6 ? y - (y1 - 6) : 0;  // chamfered lower corners
    for (int x = x0 + cut; x <= x1 - cut; ++x) {
      const bool rim = y == y1 || x == x0 + cut || x == x1 - cut;
      const bool lit = x == x0 + cut + 1 || y == 0;
      std::uint8_t col = steel.dithered(0.46 - 0.2 * y / y1, x, y);
      if (rim) col = (x < 160 && y < y1) ? steel[12] : steel[3];
      else if (lit) col = steel[11];
      c.set(x, y, col);
    }
  }
  // Rivets.
  for (int rx : {x0 + 5, x1 - 5}) {
    c.set(rx, 6, steel[14]);
    c.set(rx + 1, 7, steel[4]);
  }
  // The box's own inside shows through at its top row and left column, so
  // the hollow is the colour under its text.
  c.fill(kBoxX0, kBoxY0, kBoxX1, kBoxY1, art.ramp("ui")[0]);
  c.hline(kBoxX0 - 1, kBoxX1 + 1, kBoxY1 + 1, steel[13]);
  c.vline(kBoxX0 - 1, 0, kBoxY1, steel[3]);
  c.vline(kBoxX1 + 1, 0, kBoxY1, steel[13]);
}
}  // namespace

Canvas drawBackdrop(const ArtSet& art) {
  Canvas c(320, 200);
  SkyStyle sky;
  sky.seed = 31;
  sky.scale = 60;
  sky.haze = 0.10;
  paintSky(c, art, sky, [](int x, int y) {
    const double dx = (x - 160) / 150.0, dy = (y - 76) / 110.0;
    return clamp01((dx * dx + dy * dy) * 1.6 - 0.25);
  });
  paintGalaxy(c, art, 52, 130, 17);
  paintStars(c, art, 9, 380, 6, [](int x, int y) {
    const double dx = x - 160, dy = y - 76;
    return dx * dx + dy * dy > 66 * 66 || ((x + y) & 3) == 0;
  });
  paintNameTab(c, art);

  const Mask cleared = sheetText(art.logo, "LEVEL CLEARED", 3);
  paintChromeText(c, art, cleared, (320 - cleared.width) / 2, 152, Metal::gold);
  const std::string click = "Click to fly on";
  paintShadowText(c, romText(click), (320 - romTextWidth(click)) / 2, 182, art.ramp("ice")[13], art.ramp("night")[0]);
  return c;
}

}  // namespace art
