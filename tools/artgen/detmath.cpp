// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/detmath.h"

#include <cmath>

#include "artgen/rng.h"

namespace art {

namespace {
// Taylor series about 0, good to 4e-7 over [-pi/2, pi/2].
double sinNear(double r) {
  const double r2 = r * r;
  // Horner's scheme from the highest term inwards: the divisors are 11!, 9!, 7!, 5! and 3!, and
  // subtracting at each step gives the alternating signs.
  double t = 1.0 / 39916800.0;
  t = 1.0 / 362880.0 - r2 * t;
  t = 1.0 / 5040.0 - r2 * t;
  t = 1.0 / 120.0 - r2 * t;
  t = 1.0 / 6.0 - r2 * t;
  return r * (1.0 - r2 * t);
}

// Minimax fit of atan over [-1, 1], good to 1e-5.
double atanUnit(double x) {
  const double x2 = x * x;
  return x * (0.9998660 + x2 * (-0.3302995 + x2 * (0.1801410 + x2 * (-0.0851330 + x2 * 0.0208351))));
}

// Slope and curvature are 0 at both t = 0 and t = 1, so neighbouring noise cells join without a
// crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

double lattice(int x, int y, int z, std::uint32_t seed) {
  // The top 24 bits of the hash over 2^24 - 1, so both 0 and 1 can occur.
  return static_cast<double>(hash3(x, y, z, seed) >> 8) / 16777215.0;
}
}  // namespace

int floorI(double v) { return static_cast<int>(std::floor(v)); }
int roundI(double v) { return static_cast<int>(std::floor(v + 0.5)); }
int ceilI(double v) { return static_cast<int>(std::ceil(v)); }
double sqrtD(double x) { return x <= 0 ? 0 : std::sqrt(x); }

double sinD(double x) {
  const double twoPi = 2 * kPi;
  // Takes off whole turns, then mirrors about a quarter turn, as sin(pi - r) = sin(r). For x = 3,
  // r stays 3 and then becomes about 0.1416, inside sinNear's range.
  double r = x - std::floor(x / twoPi + 0.5) * twoPi;
  if (r > kPi / 2) r = kPi - r;
  if (r < -kPi / 2) r = -kPi - r;
  return sinNear(r);
}

double cosD(double x) { return sinD(x + kPi / 2); }

double atan2D(double y, double x) {
  if (x == 0 && y == 0) return 0;
  const double ax = x < 0 ? -x : x;
  const double ay = y < 0 ? -y : y;
  // Dividing the smaller by the larger keeps atanUnit's argument within [0, 1] and the divisor off
  // 0. For y = 1, x = -1 this gives about pi/4, which the next line turns into 3pi/4.
  double a = ax >= ay ? atanUnit(ay / ax) : kPi / 2 - atanUnit(ax / ay);
  if (x < 0) a = kPi - a;
  return y < 0 ? -a : a;
}

double noise3(double x, double y, double z, std::uint32_t seed) {
  const int xi = floorI(x), yi = floorI(y), zi = floorI(z);
  const double u = fade(x - xi), v = fade(y - yi), w = fade(z - zi);
  auto edge = [&](int dy, int dz) {
    return lerp(lattice(xi, yi + dy, zi + dz, seed), lattice(xi + 1, yi + dy, zi + dz, seed), u);
  };
  const double near = lerp(edge(0, 0), edge(1, 0), v);
  const double far = lerp(edge(0, 1), edge(1, 1), v);
  return lerp(near, far, w);
}

double fbm3(double x, double y, double z, int octaves, std::uint32_t seed) {
  double sum = 0, weight = 0, amp = 1;
  for (int i = 0; i < octaves; ++i) {
    // Each octave has its own seed, so the layers do not repeat one pattern at different sizes.
    sum += amp * noise3(x, y, z, seed + static_cast<std::uint32_t>(i) * 101u);
    weight += amp;
    amp *= 0.5;
    x *= 2.03;
    y *= 2.03;
    z *= 2.03;
  }
  // Keeps the sum within [0, 1]: three octaves weigh 1 + 0.5 + 0.25 = 1.75. octaves must be at
  // least 1, or this divides 0 by 0.
  return sum / weight;
}

}  // namespace art
