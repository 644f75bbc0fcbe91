// SPDX-License-Identifier: CC0-1.0
#include "artgen/pictures/planet_surfaces.h"

#include "artgen/detmath.h"

namespace art {

namespace {

// Sunlight with a little limb darkening, 0 to 1.
double daylight(const SpherePoint& p, double ambient) {
  // nz is 1 at the middle of the disc and 0 at its edge, so the edge keeps 78 percent of its
  // light. The next line squeezes the result into the span from ambient to 1, so the night side
  // rests at ambient instead of 0.
  const double l = p.light * (0.78 + 0.22 * p.nz);
  return ambient + (1 - ambient) * l;
}

// Turns smooth noise into thin lines: the result peaks at 1 where n crosses 0.5 and falls to 0 at
// n = 0 and n = 1. For n = 0.6, r is 0.8 and the result 0.64. A threshold of 0.86 keeps only n
// within about 0.036 of the middle.
double ridge(double n) {
  const double r = 1 - 2 * (n > 0.5 ? n - 0.5 : 0.5 - n);
  return r * r;
}

// Bowl-shaped craters at fixed places: returns a brightness change, dark
// on the wall nearest the light and bright on the far wall and rim.
struct Crater {
  // The centre is a point on the unit sphere and size is a radius in the same units, so a size of
  // 0.2 is a fifth of the planet's radius.
  double x, y, z, size;
};
// Sums the changes of the craters near the point, so overlapping ones add up. The sum can be
// negative, and callers clamp after adding it to their tone.
double craterShade(const SpherePoint& p, const Crater* craters, int count) {
  double change = 0;
  const double lx = kLightX, ly = kLightY;
  for (int i = 0; i < count; ++i) {
    const Crater& q = craters[i];
    const double dx = p.nx - q.x, dy = p.ny - q.y, dz = p.nz - q.z;
    // Distance is counted in crater radii: below 1 is the bowl, from 1 to 1.3 the rim, and beyond
    // that the crater has no effect.
    const double d = sqrtD(dx * dx + dy * dy + dz * dz) / q.size;
    if (d >= 1.3) continue;
    // The floor of 0.01 avoids a division by zero at the exact centre of a crater.
    const double facing = (dx * lx + dy * ly) / (q.size * (d > 0.01 ? d : 0.01));
    if (d < 1) change += -0.16 + 0.30 * facing * d;
    else change += -0.22 * facing * (1.3 - d) / 0.3;
  }
  return change;
}

// Crater places spread over the sphere by a fixed seed.
template <int N>
struct CraterField {
  Crater at[N];
  // The seed and the order of the draws fix the layout, so an added or moved draw rearranges the
  // craters. z is not spread to negative values as x and y are, which keeps the centres on the
  // half that faces the viewer.
  CraterField(std::uint32_t seed, double small, double large) {
    Rng rng(seed);
    for (Crater& q : at) {
      double x = rng.unit() * 2 - 1, y = rng.unit() * 2 - 1, z = rng.unit();
      const double n = sqrtD(x * x + y * y + z * z);
      const double s = rng.unit();
      // Dividing by n puts the centre on the sphere. Squaring s favours small craters: with sizes
      // from 0.08 to 0.2, s = 0.5 gives 0.11, not 0.14.
      q = {x / n, y / n, z / n, small + (large - small) * s * s};
    }
  }
};

}  // namespace

std::uint8_t cronopiaSurface(const ArtSet& art, const SpherePoint& p) {
  const Shades s = shades(art, {{"rock", 1, 5}, {"sand", 4, 15}});
  const double warp = fbm3(p.nx * 2.5, p.ny * 6, p.nz * 2.5, 4, 401);
  const double band = 0.5 + 0.5 * sinD(p.ny * 17 + warp * 5);
  const double fine = 0.5 + 0.5 * sinD(p.ny * 43 + warp * 9);
  // The weights sum to 1, so the tone stays between 0.62 and 1 and the bands never hide the
  // shading.
  const double tone = 0.62 + 0.28 * band + 0.1 * fine;
  return s.dithered(daylight(p, 0.03) * tone, p.x, p.y);
}

// Layers are tested from the top down and the first match returns: polar ice, then cloud, then
// land, then sea. Moving a test would let a lower layer cover a higher one.
std::uint8_t mermoreSurface(const ArtSet& art, const SpherePoint& p) {
  const Shades forest = shades(art, {{"green", 1, 11}});
  const Shades desert = shades(art, {{"green", 1, 4}, {"rock", 4, 7}, {"sand", 6, 10}});
  const double day = daylight(p, 0.04);
  const double land = fbm3(p.nx * 2.2 + 3, p.ny * 2.2, p.nz * 2.2, 5, 502);
  const double cloudWarp = fbm3(p.nx * 2, p.ny * 2, p.nz * 2, 2, 503);
  const double cloud = fbm3(p.nx * 2.6 + cloudWarp * 2.5, p.ny * 7.5, p.nz * 2.6, 4, 504);
  // The land noise shifts the edge of the cap so that it is ragged. At ny = 0.87, land 0.6 gives
  // 0.882 and is ice, while land 0.5 gives 0.87 and is not.
  const double polar = (p.ny < 0 ? -p.ny : p.ny) + 0.12 * (land - 0.5);
  if (polar > 0.88) return art.ramp("ice").dithered(0.25 + 0.72 * day, p.x, p.y);
  const double cover = smoothstep(0.52, 0.66, cloud);
  // Thin cloud covers only some of the pixels, in a dither pattern. The offset keeps this pattern
  // out of step with the one dithered() uses for tones at the same pixel.
  if (cover > bayer4(p.x + 1, p.y + 2))
    return art.ramp("ice").dithered(0.1 + 0.85 * day * (0.6 + 0.4 * cover), p.x, p.y);
  if (land > 0.56) {
    const double dry = fbm3(p.nx * 4, p.ny * 4, p.nz * 4, 3, 505);
    const Shades& ground = smoothstep(0.54, 0.64, dry) > bayer4(p.x + 3, p.y) ? desert : forest;
    return ground.dithered(day * (0.6 + 1.2 * (land - 0.56)), p.x, p.y);
  }
  // This reaches 1 at 0.56, the level where land begins, so the water is brightest right at the
  // coast.
  const double shallow = smoothstep(0.46, 0.56, land);
  return art.ramp("blue").dithered(day * (0.55 + 0.25 * shallow) + 0.02, p.x, p.y);
}

std::uint8_t blasteelSurface(const ArtSet& art, const SpherePoint& p) {
  // Built on the first call and shared by all later ones. The count passed to craterShade must
  // match the template argument.
  static const CraterField<9> craters(611, 0.08, 0.2);
  const double day = daylight(p, 0.03);
  // The visible half spans -4.5 to 4.5 in lon and -7 to 7 in lat, and one plate is one unit of
  // each. Taking the floor keeps fx and fy between 0 and 1 for negative values too, and its two
  // whole numbers name the plate for the hash.
  const double lon = atan2D(p.nx, p.nz) / kPi * 9;
  const double lat = p.ny * 7;
  const double fx = lon - floorI(lon), fy = lat - floorI(lat);
  const bool seam = fx < 0.07 || fy < 0.09;
  const double plate = (hash3(floorI(lon), floorI(lat), 0, 612) & 255) / 255.0;
  // A dark equatorial belt with a row of furnace lights.
  const double belt = p.ny - 0.08;
  // The belt returns before seams and craters are worked out, so neither marks it. Each plate has
  // four lamps, and their base of 0.45 keeps them bright at night.
  if (belt > -0.07 && belt < 0.07) {
    const double along = lon * 4 - floorI(lon * 4);
    if (belt > -0.025 && belt < 0.025 && along > 0.3 && along < 0.7)
      return art.ramp("fire").dithered(0.45 + 0.4 * day, p.x, p.y);
    const double edge = (belt < 0 ? -belt : belt) > 0.055 ? 0.8 : 0.45;
    return art.ramp("steel").dithered(day * edge * 0.8, p.x, p.y);
  }
  // On the dark side, about one in eight small cells along the seams is lit. Hashing the cell
  // keeps the same lights on each time the picture is drawn.
  if (seam && day < 0.22 && (hash3(floorI(lon * 5), floorI(lat * 5), 1, 613) & 7) == 0) return art.ramp("gold")[12];
  const double metal = (0.72 + 0.2 * plate) * (seam ? 0.6 : 1.0) + craterShade(p, craters.at, 9);
  const Shades s = shades(art, {{"night", 2, 6}, {"steel", 3, 13}, {"violet", 8, 8}});
  return s.dithered(clamp01(day * metal), p.x, p.y);
}

std::uint8_t lunaSurface(const ArtSet& art, const SpherePoint& p) {
  static const CraterField<26> craters(701, 0.05, 0.24);
  const double day = daylight(p, 0.02);
  const double maria = smoothstep(0.5, 0.62, fbm3(p.nx * 1.8, p.ny * 1.8, p.nz * 1.8, 4, 702));
  const double grain = fbm3(p.nx * 9, p.ny * 9, p.nz * 9, 2, 703);
  const double tone = 0.86 - 0.22 * maria + 0.12 * (grain - 0.5) + craterShade(p, craters.at, 26);
  // Clamping comes before the 0.92, so even the brightest crater stays short of the end of the
  // ramp.
  return art.ramp("steel").dithered(clamp01(day * tone) * 0.92, p.x, p.y);
}

std::uint8_t ophiusSurface(const ArtSet& art, const SpherePoint& p) {
  const double day = daylight(p, 0.04);
  // A great storm coils in the southern half.
  const double sx = p.nx + 0.22, sy = p.ny - 0.38;
  // The storm is centred at nx = -0.22, ny = 0.38. The weights make it twice as wide as it is
  // high, with full strength inside 0.10 and none beyond 0.26.
  const double storm = 1 - smoothstep(0.10, 0.26, sqrtD(sx * sx * 0.55 + sy * sy * 2.2));
  // The angle plus a term growing with distance winds two spiral arms. The factor on the angle
  // must be a whole number, or a seam would show where the angle jumps by a full turn.
  const double curl = atan2D(sy, sx) * 2 + sqrtD(sx * sx + sy * sy) * 30;
  const double warp = fbm3(p.nx * 3, p.ny * 5, p.nz * 3, 4, 801);
  // The last term fades with storm, so the bands just outside the eye are stirred by it and those
  // further off are not.
  const double band = 0.5 + 0.5 * sinD(p.ny * 13 + warp * 6 + storm * sinD(curl) * 2);
  if (storm > 0.3) {
    const Shades eye = shades(art, {{"purple", 2, 9}, {"rose", 7, 12}});
    return eye.dithered(day * (0.45 + 0.5 * (0.5 + 0.5 * sinD(curl))), p.x, p.y);
  }
  const Shades s = shades(art, {{"night", 2, 5}, {"green", 2, 12}});
  return s.dithered(day * (0.55 + 0.45 * band), p.x, p.y);
}

std::uint8_t tenopiaSurface(const ArtSet& art, const SpherePoint& p) {
  const double day = daylight(p, 0.05);
  const double crack = ridge(fbm3(p.nx * 3 + 7, p.ny * 3, p.nz * 3, 4, 901));
  const double frost = fbm3(p.nx * 6, p.ny * 6, p.nz * 6, 3, 902);
  const double polar = (p.ny < 0 ? -p.ny : p.ny);
  double tone = 0.7 + 0.25 * frost + 0.25 * smoothstep(0.7, 0.9, polar);
  // Cracks have a dark core and a half-dark border, so the stricter limit has to be tested first.
  if (crack > 0.86) tone *= 0.45;
  else if (crack > 0.78) tone *= 0.75;
  const Shades s = shades(art, {{"blue", 1, 6}, {"ice", 5, 15}});
  return s.dithered(clamp01(day * tone), p.x, p.y);
}

std::uint8_t exiusSurface(const ArtSet& art, const SpherePoint& p) {
  const double day = daylight(p, 0.02);
  const double flow = fbm3(p.nx * 2.5 + 1, p.ny * 2.5, p.nz * 2.5, 4, 1001);
  // Shifting the noise by flow bends the veins, which would otherwise follow plainer curves.
  const double veins = ridge(fbm3(p.nx * 2.4 + flow, p.ny * 2.4, p.nz * 2.4 - flow, 4, 1002));
  // Molten rock glows by itself, night side or not.
  if (veins > 0.86) {
    const double heat = smoothstep(0.86, 0.98, veins);
    return art.ramp("fire").dithered(0.30 + 0.62 * heat + 0.08 * day, p.x, p.y);
  }
  const Shades crust = shades(art, {{"night", 1, 4}, {"red", 1, 4}, {"rock", 4, 10}});
  // The ember reaches its full 0.3 at 0.86, where the vein takes over. It is added outside the
  // daylight product, so on the night side it lifts the crust from the night shades into the red
  // ones.
  const double ember = smoothstep(0.7, 0.86, veins) * 0.3;
  return crust.dithered(clamp01(day * (0.6 + 0.5 * flow) + ember), p.x, p.y);
}

// The order must match kPlanetNames and kLooks, which use the same number. Numbers out of range
// give the first or last planet, and the literal 6 has to follow the table if it grows.
SurfaceFn planetSurface(int k) {
  static constexpr SurfaceFn kAll[] = {cronopiaSurface, mermoreSurface, blasteelSurface, lunaSurface,
                                       ophiusSurface,   tenopiaSurface, exiusSurface};
  return kAll[k < 0 ? 0 : (k > 6 ? 6 : k)];
}

}  // namespace art
