// SPDX-License-Identifier: CC0-1.0
// Entries 4 to 10: the planets shown between levels, centred on (160, 76)
// over the level-cleared backdrop. The game copies each picture opaquely,
// so each is drawn over the very part of the backdrop it will cover.
#include <vector>

#include "artgen/detmath.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/planet_surfaces.h"
#include "artgen/pictures/scenery.h"

namespace art {

const char* const kPlanetNames[kPlanetCount] = {"Cronopia", "Mermore", "Blasteel", "Luna",
                                                "Ophius",   "Tenopia", "Exius"};

namespace {

constexpr int kCentreX = 160, kCentreY = 76;

// Radius plus glow stay within 60 pixels, so no planet runs under the name
// box the game draws at the top.
struct Look {
  double radius;
  double halo;  // width of the glow, 0 for an airless world
  std::vector<RampPart> haloShades;
};
const Look kLooks[kPlanetCount] = {
    {40, 0, {}},                                 // Cronopia, whose ring is its glory
    {48, 8, {{"blue", 3, 11}, {"ice", 9, 12}}},  // Mermore
    {46, 4, {{"blue", 2, 7}}},                   // Blasteel
    {40, 0, {}},                                 // Luna
    {50, 7, {{"green", 2, 10}}},                 // Ophius
    {44, 7, {{"ice", 2, 11}}},                   // Tenopia
    {54, 6, {{"red", 2, 9}, {"fire", 7, 10}}},   // Exius
};

// Cronopia's ring: its plane seen at a slant and turned a little.
struct Ring {
  double inner = 50, outer = 66, slant = 0.30, turnSin = -0.17, turnCos = 0.985;
};

// Paints the near or the far half of the ring: the far half before the
// planet, which hides part of it, the near half after.
void paintRingHalf(Canvas& c, const ArtSet& art, const Ring& ring, double cx, double cy, bool nearHalf) {
  const Shades s = shades(art, {{"rock", 3, 8}, {"sand", 6, 14}});
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double dx = (x + 0.5 - cx) / kPixelAspect, dy = y + 0.5 - cy;
      const double u = dx * ring.turnCos + dy * ring.turnSin, v = -dx * ring.turnSin + dy * ring.turnCos;
      const double rho = sqrtD(u * u + (v / ring.slant) * (v / ring.slant));
      if ((v > 0) != nearHalf || rho < ring.inner || rho > ring.outer) continue;
      const double t = (rho - ring.inner) / (ring.outer - ring.inner);
      const double bands = 0.62 + 0.22 * sinD(t * 19) + 0.16 * sinD(t * 6 + 1);
      const double gap = (t > 0.58 && t < 0.66) ? 0.25 : 1.0;
      const double rim = 0.55 + 0.45 * smoothstep(0, 0.12, t) * smoothstep(1, 0.85, t);
      const double side = 0.8 - 0.3 * dx / ring.outer;
      c.set(x, y, s.dithered(clamp01(bands * gap * side * rim), x, y));
    }
}

}  // namespace

Canvas drawPlanet(const ArtSet& art, int k, const Canvas& backdrop, DiscBox* disc) {
  const Look& look = kLooks[k];
  const Ring ring;
  const bool ringed = k == 0;
  const int halfW = ceilI((ringed ? ring.outer + 2 : look.radius + look.halo + 1) * kPixelAspect);
  const int halfH = ceilI(look.radius + look.halo + 1);
  const int x0 = kCentreX - halfW, y0 = kCentreY - halfH;
  Canvas c = backdrop.crop(x0, y0, 2 * halfW, 2 * halfH);
  const double cx = kCentreX - x0, cy = kCentreY - y0;

  if (look.halo > 0) paintHalo(c, cx, cy, look.radius, look.halo, shades(art, look.haloShades), kLightX, kLightY);
  if (ringed) paintRingHalf(c, art, ring, cx, cy, false);
  const SurfaceFn surface = planetSurface(k);
  paintSphere(
      c, cx, cy, look.radius, kLightX, kLightY, kLightZ, [&](const SpherePoint& p) { return surface(art, p); }, disc);
  if (ringed) paintRingHalf(c, art, ring, cx, cy, true);
  return c;
}

}  // namespace art
