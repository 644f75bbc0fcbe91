// SPDX-License-Identifier: GPL-2.0-or-later
// The palette as the artist writes it in art/palette.txt: named single
// colours and named ramps, each ramp a run of entries blended through a few
// stops. Pictures ask for colours by these names, never by number.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "res/rledat_layout.h"

namespace art {

struct Ramp {
  int first = 0;
  int count = 0;
  // Entry k of the ramp, k clamped into the ramp.
  std::uint8_t operator[](int k) const;
  std::uint8_t top() const { return (*this)[count - 1]; }
  // v in [0, 1] from the ramp's first entry to its last, nearest entry.
  std::uint8_t nearest(double v) const;
  // The same, ordered-dithered between neighbouring entries by the pixel's
  // place, so that a gradient shows no bands.
  std::uint8_t dithered(double v, int x, int y) const;
};

// The 4x4 ordered-dither threshold of a pixel, in (0, 1).
double bayer4(int x, int y);

class ArtPalette {
 public:
  // Lines: "colour NAME INDEX R,G,B" or "ramp NAME FIRST LAST R,G,B R,G,B ...";
  // '#' starts a comment. Throws std::runtime_error naming `where` and the line.
  static ArtPalette parse(std::string_view text, const std::string& where);

  const Ramp& ramp(const std::string& name) const;
  std::uint8_t colour(const std::string& name) const { return ramp(name)[0]; }
  // Red, green and blue of entry i, 0 to 63 each.
  std::array<std::uint8_t, 3> rgb(int i) const;
  const rledat::PaletteBytes& triples() const { return triples_; }
  const std::map<std::string, Ramp>& ramps() const { return ramps_; }

 private:
  rledat::PaletteBytes triples_{};
  std::map<std::string, Ramp> ramps_;
};

}  // namespace art
