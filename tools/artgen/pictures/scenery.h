// SPDX-License-Identifier: CC0-1.0
// Drawing shared by the pictures: shade chains, deep-space skies, painted
// stars, lit spheres, chrome letters and bevelled metal.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "artgen/art_set.h"
#include "artgen/canvas.h"
#include "artgen/mask.h"
#include "artgen/rng.h"

namespace art {

// Palette entries in rising brightness, maybe taken from several ramps.
struct Shades {
  std::vector<std::uint8_t> index;
  std::uint8_t nearest(double v) const;
  std::uint8_t dithered(double v, int x, int y) const;
};
struct RampPart {
  std::string ramp;
  int from;
  int to;  // inclusive
};
Shades shades(const ArtSet& art, const std::vector<RampPart>& parts);

// Deep space: a dark dithered gradient with nebula clouds. `cloud` weights
// the clouds by place (0 none, 1 full).
struct SkyStyle {
  std::uint32_t seed = 1;
  double scale = 70;   // pixels per noise cell
  double haze = 0.15;  // brightness of the bare sky at its brightest row
  bool hazeAtBottom = true;
  double glow = 0.62;  // brightness of the densest cloud
};
void paintSky(Canvas& c, const ArtSet& art, const SkyStyle& style, const std::function<double(int, int)>& cloud);

// Painted stars (never in the game's star colours): faint dots, a few
// brighter ones, and `sparkles` with four rays. Stars go only where
// `allowed` says so.
void paintStars(Canvas& c, const ArtSet& art, std::uint32_t seed, int count, int sparkles,
                const std::function<bool(int, int)>& allowed = nullptr);
void paintSparkle(Canvas& c, const ArtSet& art, int x, int y, int arm);

// A game pixel shows 1 wide and 1.2 high on the 4:3 screen: whatever is
// round on screen is this much wider than tall in the picture.
inline constexpr double kPixelAspect = 1.2;

// Where a painted disc lies: its leftmost and rightmost columns, its top
// and bottom rows (all inclusive), empty until something is painted.
struct DiscBox {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  void add(int x, int y);
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

// A point on a lit sphere, as its surface colour function sees it.
struct SpherePoint {
  int x, y;           // canvas pixel
  double nx, ny, nz;  // unit normal, z towards the viewer, y down
  double light;       // 0 on the night side, 1 facing the light
  double edge;        // 0 at the centre of the disc, 1 at its rim
};
// Light comes from (lx, ly, lz), normalised inside.
// The sphere is r rows high and kPixelAspect times as wide, round on
// screen; `box`, if given, gets the pixels painted.
void paintSphere(Canvas& c, double cx, double cy, double r, double lx, double ly, double lz,
                 const std::function<std::uint8_t(const SpherePoint&)>& surface, DiscBox* box = nullptr);
// A glow just outside a disc, fading out by dithering over `width` pixels;
// stronger on the lit side.
void paintHalo(Canvas& c, double cx, double cy, double r, double width, const Shades& glow, double lx, double ly);

// The player's ship climbing, its exhaust trailing `trail` pixels below it.
void paintClimbingShip(Canvas& c, const ArtSet& art, int x, int y, int trail);

enum class Metal { chrome, gold };
// Letters filled with a reflecting gradient, a dark outline round them and a
// soft glow beyond it.
void paintChromeText(Canvas& c, const ArtSet& art, const Mask& letters, int x, int y, Metal metal, bool glow = true);
// Text with a one-pixel shadow down and right.
void paintShadowText(Canvas& c, const Mask& letters, int x, int y, std::uint8_t fg, std::uint8_t shadow);

// A bevelled metal frame `depth` pixels thick round the rectangle, lit from
// the top left; its inside is left alone.
void paintBevel(Canvas& c, const ArtSet& art, int x0, int y0, int x1, int y1, int depth, bool raised);
// A filled metal plate with a bevelled rim.
void paintPlate(Canvas& c, const ArtSet& art, int x0, int y0, int x1, int y1, int depth);

}  // namespace art
