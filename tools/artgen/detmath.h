// SPDX-License-Identifier: GPL-2.0-or-later
// Maths that gives the same bits on every machine: only +, -, *, / and sqrt,
// which IEEE arithmetic rounds exactly, and no library sin or pow, whose last
// bits differ between C libraries.
#pragma once
#include <cstdint>

namespace art {

inline constexpr double kPi = 3.14159265358979323846;

double sinD(double x);
double cosD(double x);
double atan2D(double y, double x);
double sqrtD(double x);

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double smoothstep(double e0, double e1, double v) {
  const double t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
int floorI(double v);
int roundI(double v);
int ceilI(double v);

// Value noise in [0, 1] over a lattice of hashed points, smooth between them.
double noise3(double x, double y, double z, std::uint32_t seed);
// Several octaves of noise3, each twice as fine and half as strong.
double fbm3(double x, double y, double z, int octaves, std::uint32_t seed);

}  // namespace art
