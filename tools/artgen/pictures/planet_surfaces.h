// SPDX-License-Identifier: CC0-1.0
// The surface of each planet: the colour of one point of its lit sphere.
#pragma once
#include <cstdint>

#include "artgen/art_set.h"
#include "artgen/pictures/scenery.h"

namespace art {

// Every planet is lit from the upper left, a little in front.
inline constexpr double kLightX = -0.68, kLightY = -0.5, kLightZ = 0.45;

using SurfaceFn = std::uint8_t (*)(const ArtSet&, const SpherePoint&);

std::uint8_t cronopiaSurface(const ArtSet& art, const SpherePoint& p);  // banded gas giant
std::uint8_t mermoreSurface(const ArtSet& art, const SpherePoint& p);   // oceans, isles, clouds
std::uint8_t blasteelSurface(const ArtSet& art, const SpherePoint& p);  // plated metal, city lights
std::uint8_t lunaSurface(const ArtSet& art, const SpherePoint& p);      // grey cratered moon
std::uint8_t ophiusSurface(const ArtSet& art, const SpherePoint& p);    // green storms
std::uint8_t tenopiaSurface(const ArtSet& art, const SpherePoint& p);   // cracked ice
std::uint8_t exiusSurface(const ArtSet& art, const SpherePoint& p);     // molten crust

// Planet k in level order, 0 for Cronopia.
SurfaceFn planetSurface(int k);

}  // namespace art
