// SPDX-License-Identifier: CC0-1.0
// Entry 11: in the file but never shown. Scuur, the planet past the last
// level, which no pilot has reached.
#include "artgen/detmath.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/planet_surfaces.h"
#include "artgen/pictures/scenery.h"
#include "artgen/text.h"

namespace art {

Canvas drawKeepsake(const ArtSet& art) {
  Canvas c(48, 56);
  paintStars(c, art, 91, 30, 1);
  const Shades body = shades(art, {{"night", 2, 6}, {"rose", 3, 13}});
  paintHalo(c, 24, 22, 16, 4, shades(art, {{"rose", 3, 8}}), kLightX, kLightY);
  paintSphere(c, 24, 22, 16, kLightX, kLightY, kLightZ, [&](const SpherePoint& p) {
    const double band = 0.5 + 0.5 * sinD(p.ny * 11 + 3 * fbm3(p.nx * 3, p.ny * 3, p.nz * 3, 3, 1101));
    return body.dithered(p.light * (0.7 + 0.3 * band), p.x, p.y);
  });
  paintShadowText(c, romText("Scuur"), 4, 44, art.ramp("rose")[13], art.ramp("night")[0]);
  return c;
}

}  // namespace art
