// SPDX-License-Identifier: GPL-2.0-or-later
// PNG pictures through libpng: written indexed, read indexed or in any
// kind whose colours are in the palette.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "datlib/archive_writer.h"

namespace dat {

// A colour table intensity of 0 to 63 as 0 to 255 (values above 63 count
// as 63).
std::uint8_t widenIntensity(std::uint8_t sixBit);

using Rgb = std::array<std::uint8_t, 3>;

// Colour `index` of the archive's palette, widened to 8 bits.
Rgb widenedColour(const rledat::PaletteBytes& palette, std::size_t index);

// The picture as an 8-bit indexed PNG whose colour table is the archive's
// 256 six-bit triples widened to 8 bits.
std::vector<std::uint8_t> encodeIndexedPng(const Picture& picture, const rledat::PaletteBytes& palette);

// Any PNG (indexed in any colour order and depth, grey or true colour,
// alpha dropped) as the indices of `palette` (six-bit triples) that have its
// colours: an indexed pixel keeps its index where the palette has its
// colour there, any other takes the lowest index of its colour. DataError
// (naming `name`, the first pixel and its colour) for a colour that the
// palette lacks.
Picture decodePngInPalette(const std::vector<std::uint8_t>& bytes, const std::string& name,
                           const rledat::PaletteBytes& palette);

// The colour indices of an 8-bit indexed PNG, as stored, and, if asked for,
// its colour table. DataError (naming `name`) for anything else.
Picture decodeIndexedPng(const std::vector<std::uint8_t>& bytes, const std::string& name,
                         std::vector<Rgb>* colours = nullptr);

}  // namespace dat
