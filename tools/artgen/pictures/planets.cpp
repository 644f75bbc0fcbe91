// Entries 4 to 10: the planets shown between levels, centred on (160, 76)
// over the level-cleared backdrop. The game copies each picture opaquely,
// so each is drawn over the very part of the backdrop it will cover.
#include "artgen/detmath.h"
#include "artgen/pictures/planet_surfaces.h"
#include "artgen/pictures/pictures.h"
#include "artgen/pictures/scenery.h"

namespace art {

const char* const kPlanetNames[kPlanetCount] = {"Cronopia", "Mermore", "Blasteel", "Luna",
                                                "Ophius",   "Tenopia", "Exius"};

namespace {

constexpr int kCentreX = 160, kCentreY = 76;

struct Look {
  double radius;
  double halo;  // width of the glow, 0 for none
  std::vector<RampPart> haloShades;
  SurfaceFn surface;
};

// Cronopia's ring: its plane seen at a slant and turned a little.
struct Ring {
  double inner = 50, outer = 66, slant = 0.30, turnSin = -0.17, turnCos = 0.985;
  // Distance from the planet's centre in the ring plane, and whether the
  // point lies on the near half.
  void locate(double dx, double dy, double& rho, bool& near) const {
    const double u = dx * turnCos + dy * turnSin, v = -dx * turnSin + dy * turnCos;
    rho = sqrtD(u * u + (v / slant) * (v / slant));
    near = v > 0;
  }
};

std::uint8_t ringColour(const ArtSet& art, double rho, double dx, int x, int y, const Ring& ring) {
  const Shades s = shades(art, {{"rock", 3, 8}, {"sand", 6, 14}});
  const double t = (rho - ring.inner) / (ring.outer - ring.inner);
  const double bands = 0.62 + 0.22 * sinD(t * 19) + 0.16 * sinD(t * 6 + 1);
  const double gap = (t > 0.58 && t < 0.66) ? 0.25 : 1.0;
  const double rim = 0.55 + 0.45 * smoothstep(0, 0.12, t) * smoothstep(1, 0.85, t);
  const double side = 0.8 - 0.3 * dx / ring.outer;
  return s.dithered(clamp01(bands * gap * side * rim), x, y);
}

Look lookOf(int k) {
  switch (k) {
    case 0: return {40, 0, {}, planetSurface(0)};
    case 1: return {48, 8, {{"blue", 5, 11}, {"ice", 9, 12}}, planetSurface(1)};
    case 2: return {46, 4, {{"blue", 2, 7}}, planetSurface(2)};
    case 3: return {40, 0, {}, planetSurface(3)};
    case 4: return {50, 7, {{"green", 4, 10}, {"teal", 3, 4}}, planetSurface(4)};
    case 5: return {44, 7, {{"ice", 4, 11}}, planetSurface(5)};
    default: return {54, 6, {{"red", 3, 9}, {"fire", 7, 10}}, planetSurface(6)};
  }
}

}  // namespace

Canvas drawPlanet(const ArtSet& art, int k, const Canvas& backdrop) {
  const Look look = lookOf(k);
  const Ring ring;
  const bool ringed = k == 0;
  const int halfW = ceilI(ringed ? ring.outer + 2 : look.radius + look.halo + 1);
  const int halfH = ceilI(look.radius + look.halo + 1);
  const int w = 2 * halfW, h = 2 * halfH;
  const int x0 = kCentreX - w / 2, y0 = kCentreY - h / 2;
  Canvas c = backdrop.crop(x0, y0, w, h);
  const double cx = kCentreX - x0, cy = kCentreY - y0;

  if (look.halo > 0) paintHalo(c, cx, cy, look.radius, look.halo, shades(art, look.haloShades), kLightX, kLightY);
  if (ringed) {
    // The far half of the ring, which the planet then hides in part.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double rho;
        bool near;
        ring.locate(x + 0.5 - cx, y + 0.5 - cy, rho, near);
        if (!near && rho >= ring.inner && rho <= ring.outer) c.set(x, y, ringColour(art, rho, x + 0.5 - cx, x, y, ring));
      }
  }
  paintSphere(c, cx, cy, look.radius, kLightX, kLightY, kLightZ,
              [&](const SpherePoint& p) { return look.surface(art, p); });
  if (ringed) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double rho;
        bool near;
        ring.locate(x + 0.5 - cx, y + 0.5 - cy, rho, near);
        if (near && rho >= ring.inner && rho <= ring.outer) c.set(x, y, ringColour(art, rho, x + 0.5 - cx, x, y, ring));
      }
  }
  return c;
}

}  // namespace art
