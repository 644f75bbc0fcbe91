// SPDX-License-Identifier: CC0-1.0
// Entry 0: the opening picture, shown until the first click.
#include "artgen/detmath.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

namespace {
// The centre lies below the 200-row canvas and the disc reaches up to row 134, so just its upper
// cap is seen. The painters skip the pixels that fall outside.
constexpr double kPlanetX = 262, kPlanetY = 262, kPlanetR = 128;
// Including planet_surfaces.h here would make these names ambiguous with the constants it
// declares.
constexpr double kLightX = -0.7, kLightY = -0.55, kLightZ = 0.45;

// A banded gas giant rising from the bottom right corner.
std::uint8_t giantSurface(const ArtSet& art, const SpherePoint& p) {
  const Shades bands = shades(art, {{"night", 2, 8}, {"purple", 4, 13}, {"rose", 10, 15}});
  // The noise varies three times as fast down the disc as across it, which draws it out along the
  // bands. Both sine waves below take this swirl, so broad and fine bands bend together.
  const double swirl = fbm3(p.nx * 3, p.ny * 9, p.nz * 3, 4, 71);
  const double band = 0.5 + 0.5 * sinD(p.ny * 22 + swirl * 5.5);
  const double fine = 0.5 + 0.5 * sinD(p.ny * 61 + swirl * 9);
  // The weights add up to 1, so bands darken a point but never lift it above its light. With light
  // 1, band 1 and fine 0, lit is 0.88 and the tone about 0.85, which falls between rose 11 and
  // rose 12 in the 23-entry chain.
  const double lit = p.light * (0.5 + 0.38 * band + 0.12 * fine);
  return bands.dithered(0.04 + 0.92 * lit, p.x, p.y);
}
}  // namespace

Canvas drawIntro(const ArtSet& art) {
  Canvas c(320, 200);
  SkyStyle sky;
  sky.seed = 11;
  sky.haze = 0.12;
  paintSky(c, art, sky, [](int x, int y) {
    const double dx = (x - 70) / 160.0, dy = (y - 60) / 110.0;
    // Cloud is at full strength around (70, 60) and fades outward in an ellipse, away from the
    // planet. At (230, 60) dx is 1, which leaves 0.1.
    return clamp01(1.1 - (dx * dx + dy * dy));
  });
  paintStars(c, art, 5, 420, 7);

  const Shades glow = shades(art, {{"purple", 4, 10}, {"rose", 9, 13}});
  paintHalo(c, kPlanetX, kPlanetY, kPlanetR, 9, glow, kLightX, kLightY);
  paintSphere(c, kPlanetX, kPlanetY, kPlanetR, kLightX, kLightY, kLightZ,
              [&](const SpherePoint& p) { return giantSurface(art, p); });

  // A small grey moon high on the right.
  const Ramp& steel = art.ramp("steel");
  paintSphere(c, 284, 34, 11, kLightX, kLightY, kLightZ, [&](const SpherePoint& p) {
    const double pits = fbm3(p.nx * 4 + 9, p.ny * 4, p.nz * 4, 3, 5);
    return steel.dithered(0.08 + 0.8 * p.light * (0.75 + 0.35 * pits), p.x, p.y);
  });

  const Mask logo = scaled(sheetText(art.logo, "KARVOSEL", 3), 2, 2);
  paintChromeText(c, art, logo, (320 - logo.width) / 2, 30, Metal::chrome);

  paintSparkle(c, art, (320 - logo.width) / 2 + 3, 31, 5);
  paintSparkle(c, art, (320 + logo.width) / 2 - 6, 58, 3);
  const Ramp& violet = art.ramp("violet");
  for (int x = 40; x < 280; ++x) {
    const int d = x < 160 ? 160 - x : x - 159;
    // d is 1 on both middle columns and 120 at both ends, so the index falls from 8 to 0. Dividing
    // by 120 instead of 121 would give -1 at the ends.
    c.set(x, 86, violet[8 - d * 9 / 121]);
  }

  const std::string byline = "v1.01 by Ostrevane's Pellion";
  paintShadowText(c, romText(byline), (320 - romTextWidth(byline)) / 2, 74, art.ramp("ice")[14], art.ramp("night")[0]);

  paintClimbingShip(c, art, 44, 108, 26);

  const std::string click = "Click to start";
  const int cx = (320 - romTextWidth(click)) / 2;
  paintShadowText(c, romText(click), cx, 182, art.colour("text"), art.ramp("night")[0]);
  return c;
}

}  // namespace art
