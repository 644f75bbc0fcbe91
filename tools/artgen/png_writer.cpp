// SPDX-License-Identifier: GPL-2.0-or-later
#include "artgen/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "datlib/png_io.h"

namespace art {

// Writes a canvas as an 8-bit RGB PNG through libpng: file, write structures, header, rows from
// top to bottom, end. An output pixel takes the canvas pixel at its own coordinates divided by
// scale, so at scale 2 columns 0 and 1 both show column 0.
bool writePng(const std::string& path, const Canvas& c, const rledat::PaletteBytes& palette, int scale) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failed write below also ends in
  // this cleanup. Testing info first keeps png_jmpbuf from a null png.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  const int w = c.width() * scale, h = c.height() * scale;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const dat::Rgb colour = dat::widenedColour(palette, c.get(x / scale, y / scale));
      std::copy(colour.begin(), colour.end(), row.begin() + static_cast<std::ptrdiff_t>(x) * 3);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered bytes, so a full disk may show up only here.
  return std::fclose(f) == 0;
}

}  // namespace art
