// SPDX-License-Identifier: CC0-1.0
#include "artgen/pictures/scenery.h"

#include <algorithm>

#include "artgen/detmath.h"

namespace art {

// Picks one entry without dithering. Here and in dithered() the chain must not be empty, as size()
// - 1 would wrap round.
std::uint8_t Shades::nearest(double v) const {
  return index[static_cast<std::size_t>(roundI(clamp01(v) * static_cast<double>(index.size() - 1)))];
}

// Mixes two neighbouring entries by position. With 5 entries, v = 0.6 gives 2.4: entry 3 goes
// where the threshold is below 0.4 and entry 2 elsewhere. The size test keeps k on the last entry.
std::uint8_t Shades::dithered(double v, int x, int y) const {
  const double pos = clamp01(v) * static_cast<double>(index.size() - 1);
  int k = floorI(pos);
  if (pos - k > bayer4(x, y) && k + 1 < static_cast<int>(index.size())) ++k;
  return index[static_cast<std::size_t>(k)];
}

// Joins the parts in the order given, with both ends included, so {"violet", 8, 8} adds one entry.
// Higher values pick later entries, so parts should run from dark to light.
Shades shades(const ArtSet& art, const std::vector<RampPart>& parts) {
  Shades s;
  for (const RampPart& p : parts) {
    const Ramp& r = art.ramp(p.ramp);
    for (int k = p.from; k <= p.to; ++k) s.index.push_back(r[k]);
  }
  return s;
}

// Adds a haze that grows toward one edge to noise clouds, then picks a colour chain for each
// pixel. An empty cloud function means full strength everywhere. The canvas needs at least two
// rows, as h - 1 is a divisor.
void paintSky(Canvas& c, const ArtSet& art, const SkyStyle& st, const std::function<double(int, int)>& cloud) {
  const Shades warm = shades(art, {{"night", 0, 12}, {"purple", 6, 9}, {"rose", 9, 11}});
  const Shades cold = shades(art, {{"night", 0, 10}, {"blue", 5, 11}, {"ice", 9, 10}});
  const int h = c.height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < c.width(); ++x) {
      const double t = static_cast<double>(st.hazeAtBottom ? y : h - 1 - y) / (h - 1);
      // Squaring keeps the haze close to its edge: halfway across the sky only a quarter of it is
      // left.
      const double base = st.haze * t * t;
      const double n = fbm3(x / st.scale, y / st.scale, 0.5, 5, st.seed);
      // The three noise layers use their own seeds and depths so that their shapes do not
      // coincide: n places the clouds, this finer one gives them texture, and hue varies over
      // broad patches.
      const double detail = fbm3(x / (st.scale * 0.35), y / (st.scale * 0.35), 2.5, 3, st.seed + 11);
      double d = smoothstep(0.44, 0.80, n) * (0.55 + 0.9 * detail) * (cloud ? cloud(x, y) : 1.0);
      const double hue = noise3(x / (st.scale * 2.2), y / (st.scale * 2.2), 7.5, st.seed + 23);
      // Warm and cold chains are mixed pixel by pixel where hue is in between. The shifted
      // threshold keeps that choice from following the tone dithering.
      const Shades& chain = smoothstep(0.35, 0.65, hue) > bayer4(x + 2, y + 1) ? warm : cold;
      c.set(x, y, chain.dithered(base + st.glow * d, x, y));
    }
}

void paintSparkle(Canvas& c, const ArtSet& art, int x, int y, int arm) {
  const Ramp& ui = art.ramp("ui");
  for (int k = 1; k <= arm; ++k) {
    // Arms dim outward and end on entry 4 at any length. For arm 4 the entries are 13, 10, 7 and
    // 4.
    const std::uint8_t col = ui[16 - (k * 12) / arm];
    c.set(x - k, y, col);
    c.set(x + k, y, col);
    c.set(x, y - k, col);
    c.set(x, y + k, col);
  }
  if (arm >= 3) {
    const std::uint8_t diag = ui[9];
    c.set(x - 1, y - 1, diag);
    c.set(x + 1, y - 1, diag);
    c.set(x - 1, y + 1, diag);
    c.set(x + 1, y + 1, diag);
  }
  c.set(x, y, art.colour("white"));
}

// The same seed, canvas size and filter give the same stars. Position and kind are drawn before
// the filter is asked, but a rejected star makes no further draws, so changing the filter also
// moves the stars that follow.
void paintStars(Canvas& c, const ArtSet& art, std::uint32_t seed, int count, int sparkles,
                const std::function<bool(int, int)>& allowed) {
  const Ramp& ui = art.ramp("ui");
  Rng rng(seed);
  auto ok = [&](int x, int y) { return c.inside(x, y) && (!allowed || allowed(x, y)); };
  for (int i = 0; i < count; ++i) {
    const int x = rng.below(c.width()), y = rng.below(c.height());
    const int kind = rng.below(100);
    if (!ok(x, y)) continue;
    if (kind < 62) {
      c.set(x, y, ui[rng.range(5, 9)]);
    } else if (kind < 92) {
      c.set(x, y, ui[rng.range(10, 14)]);
    } else {
      c.set(x, y, rng.below(2) ? art.colour("sparkWarm") : art.colour("sparkCold"));
      // The star itself passed the test, but its neighbours may lie off the canvas or in a
      // forbidden area, so each is tested again.
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        if (ok(x + dx, y + dy)) c.set(x + dx, y + dy, ui[8]);
    }
  }
  for (int i = 0; i < sparkles; ++i) {
    // The margin of 4 matches the longest arm, so sparkles stay on the canvas. Only the centre is
    // checked against allowed; the arms may reach past it.
    const int x = rng.range(4, c.width() - 5), y = rng.range(4, c.height() - 5);
    if (ok(x, y)) paintSparkle(c, art, x, y, rng.range(2, 4));
  }
}

// The box only grows, and both ends are inclusive. Using one box for two spheres gives the box
// around both.
void DiscBox::add(int x, int y) {
  x0 = std::min(x0, x), x1 = std::max(x1, x);
  y0 = std::min(y0, y), y1 = std::max(y1, y);
}

// Visits the pixels around the disc, works out the point of the sphere seen at each, and lets
// surface choose its colour. The light may have any length except zero, as it is scaled to 1
// first.
void paintSphere(Canvas& c, double cx, double cy, double r, double lx, double ly, double lz,
                 const std::function<std::uint8_t(const SpherePoint&)>& surface, DiscBox* box) {
  const double ln = sqrtD(lx * lx + ly * ly + lz * lz);
  lx /= ln, ly /= ln, lz /= ln;
  // The radius is given in rows, so columns are stretched by the pixel aspect to make the disc
  // look round.
  const double rx = r * kPixelAspect;
  for (int y = floorI(cy - r) - 1; y <= floorI(cy + r) + 1; ++y)
    for (int x = floorI(cx - rx) - 1; x <= floorI(cx + rx) + 1; ++x) {
      if (!c.inside(x, y)) continue;
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / r;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      // The test above leaves d2 at 1 or less, so the root is real, and nz points toward the
      // viewer. Light is filled in next because it needs this normal, and clamping turns the far
      // side to 0.
      SpherePoint p{x, y, dx, dy, sqrtD(1 - d2), 0, sqrtD(d2)};
      p.light = clamp01(p.nx * lx + p.ny * ly + p.nz * lz);
      c.set(x, y, surface(p));
      // Only pixels really painted are recorded, so a disc cut off by the canvas gives a smaller
      // box.
      if (box) box->add(x, y);
    }
}

void paintHalo(Canvas& c, double cx, double cy, double r, double width, const Shades& glow, double lx, double ly) {
  const double ln = sqrtD(lx * lx + ly * ly);
  const double reach = (r + width) * kPixelAspect;
  for (int y = floorI(cy - r - width) - 1; y <= floorI(cy + r + width) + 1; ++y)
    for (int x = floorI(cx - reach) - 1; x <= floorI(cx + reach) + 1; ++x) {
      // Measured in rows, so the glow is round on screen as the disc is.
      const double dx = (x + 0.5 - cx) / kPixelAspect, dy = y + 0.5 - cy;
      const double d = sqrtD(dx * dx + dy * dy);
      // Pixels of the disc itself are left alone. With a positive radius this also keeps d above
      // zero for the division below.
      if (d <= r || d >= r + width || !c.inside(x, y)) continue;
      const double t = (d - r) / width;
      const double facing = ln > 0 ? (dx * lx + dy * ly) / (d * ln) : 0;
      // Strongest at the disc and on the lit side, with 12 percent left on the far side. A light
      // with no sideways part gives an even glow of about 52 percent at the disc.
      const double s = (1 - t) * (0.12 + 0.88 * clamp01(0.45 + 0.75 * facing));
      // Solid near the disc, thinning out by dithering further away.
      if (s < 0.04 || (t > 0.4 && (1 - t) * 1.7 < bayer4(x + 1, y + 3))) continue;
      // Squaring makes the glow dim faster than it thins: s = 0.5 gives a tone of 0.25.
      c.set(x, y, glow.dithered(s * s, x, y));
    }
}

// Paints two flames, each three pixels wide, under the ship's columns 16 and 23, then the ship.
// These columns belong to the sprite and must follow it if it changes. A trail of 0 paints no
// flame.
void paintClimbingShip(Canvas& c, const ArtSet& art, int x0, int y0, int trail) {
  const Canvas ship = art.sprite("ship");
  const Ramp& fire = art.ramp("fire");
  for (int y = y0 + ship.height(); y < y0 + ship.height() + trail; ++y) {
    const double t = static_cast<double>(y - y0 - ship.height()) / trail;
    for (int nozzle : {16, 23})
      for (int x = x0 + nozzle - 1; x <= x0 + nozzle + 1; ++x) {
        // The middle column burns hotter than its sides, and both fade downward. The test below
        // also drops more pixels as v falls, so the flame breaks up toward its end.
        const double v = (1 - t) * (x == x0 + nozzle ? 0.75 : 0.45);
        if (v > bayer4(x, y) * 0.9) c.set(x, y, fire.dithered(v, x, y));
      }
  }
  c.blit(ship, x0, y0, true);
}

namespace {
// Squared distance from each pixel to the nearest set pixel, up to r.
int nearestSet(const Mask& m, int x, int y, int r) {
  // One more than r * r stands for nothing found, and it also shuts out the corners of the square,
  // which lie beyond r.
  int best = r * r + 1;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (m.at(x + dx, y + dy) && dx * dx + dy * dy < best) best = dx * dx + dy * dy;
  return best;
}
}  // namespace

// First paints the outline and glow around the letters, then the metal inside them. The glow
// reaches 4 pixels past the mask, so callers must leave that margin.
void paintChromeText(Canvas& c, const ArtSet& art, const Mask& m, int x, int y, Metal metal, bool glow) {
  const int reach = glow ? 4 : 1;
  const Shades glowShades = shades(art, {{"purple", 3, 9}});
  const std::uint8_t outline = art.ramp("night")[1];
  for (int my = -reach; my < m.height + reach; ++my)
    for (int mx = -reach; mx < m.width + reach; ++mx) {
      if (m.at(mx, my)) continue;
      const int d2 = nearestSet(m, mx, my, reach);
      if (d2 > reach * reach) continue;
      // With glow the outline includes diagonal neighbours. Without it the reach is 1, so a
      // distance of 2 was already skipped and only straight neighbours are outlined.
      if (d2 <= 2) {
        c.set(x + mx, y + my, outline);
      } else if (glow) {
        // Solid next to the outline, then thinning out.
        const double s = 1 - (sqrtD(d2) - 1.4) / (reach - 0.6);
        // At two pixels away s is about 0.82 and at four about 0.24, so the outer glow is both
        // darker and sparser.
        if (d2 <= 5 || s > bayer4(x + mx, y + my)) c.set(x + mx, y + my, glowShades.nearest(s));
      }
    }
  const Ramp& upper = art.ramp(metal == Metal::chrome ? "steel" : "gold");
  const Ramp& lower = art.ramp(metal == Metal::chrome ? "blue" : "fire");
  const double h = m.height - 1;
  paint(c, m, x, y, [&](int mx, int my) -> std::uint8_t {
    const double t = my / h;
    const int px = x + mx, py = y + my;
    // Edges are tested before the fill and the first match wins, so a stroke one pixel high gets
    // the top highlight, not the lower edge.
    if (!m.at(mx, my - 1)) return upper.top();
    if (!m.at(mx, my + 1)) return lower[lower.count * 3 / 4];
    if (!m.at(mx - 1, my)) return upper[upper.count - 3];
    // The upper half darkens from 1.0 to about 0.53, then the lower ramp starts at 0.25 and
    // brightens to 0.90. That jump at the middle draws the horizon of polished metal.
    if (t < 0.5) return upper.dithered(1.0 - t * 0.95, px, py);
    return lower.dithered(0.25 + (t - 0.5) * 1.3, px, py);
  });
}

void paintShadowText(Canvas& c, const Mask& m, int x, int y, std::uint8_t fg, std::uint8_t shadow) {
  // The shadow goes first so that the letters cover it where the two overlap.
  paint(c, m, x + 1, y + 1, shadow);
  paint(c, m, x, y, fg);
}

void paintBevel(Canvas& c, const ArtSet& art, int x0, int y0, int x1, int y1, int depth, bool raised) {
  const Ramp& steel = art.ramp("steel");
  for (int k = 0; k < depth; ++k) {
    // Each ring inward moves toward the middle of the ramp: raised, the light side goes 14, 12, 10
    // and the dark side 4, 5, 6. The steps of 2 limit the depth, as the index would turn negative
    // at k = 8 when raised and k = 7 when sunken.
    const int light = raised ? 14 - 2 * k : 4 + k;
    const int dark = raised ? 4 + k : 13 - 2 * k;
    const int ax = x0 + k, ay = y0 + k, bx = x1 - k, by = y1 - k;
    c.hline(ax, bx, ay, steel[light]);
    c.vline(ax, ay, by, steel[light]);
    // Starting one pixel in leaves the top right and bottom left corners to the light lines; the
    // bottom right one is dark.
    c.hline(ax + 1, bx, by, steel[dark]);
    c.vline(bx, ay + 1, by, steel[dark]);
  }
}

void paintPlate(Canvas& c, const ArtSet& art, int x0, int y0, int x1, int y1, int depth) {
  const Ramp& steel = art.ramp("steel");
  for (int y = y0 + depth; y <= y1 - depth; ++y)
    for (int x = x0 + depth; x <= x1 - depth; ++x) {
      // The shade is measured from the outer edge, not from the filled area, so a deeper bevel
      // hides more of the gradient without shifting it.
      const double t = static_cast<double>(y - y0) / (y1 - y0 + 1);
      c.set(x, y, steel.dithered(0.62 - 0.22 * t, x, y));
    }
  paintBevel(c, art, x0, y0, x1, y1, depth, true);
}

}  // namespace art
