// SPDX-License-Identifier: GPL-2.0-or-later
// The screenshot's PNG, through libpng.
#include <png.h>

#include <cstring>
#include <vector>

#include "host/common/capture.h"

namespace host {

bool encodeScreenshot(const pc::Vga& vga, std::vector<std::uint8_t>& png, std::string& error) {
  std::vector<std::uint32_t> rgb(pc::kVisibleSize);
  vga.toRgb(rgb.data());
  std::vector<std::uint8_t> rows(pc::kVisibleSize * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    // Each value is 0xRRGGBB and the PNG rows want separate bytes: 0x102030 becomes 0x10, 0x20,
    // 0x30.
    rows[3 * i] = static_cast<std::uint8_t>(rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<std::uint8_t>(rgb[i]);
  }
  png_image image;
  // libpng's simplified API expects a zeroed structure with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = pc::kScreenWidth;
  image.height = pc::kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  const auto failed = [&] {
    error = image.message;
    png_image_free(&image);
    return false;
  };
  png_alloc_size_t size = 0;
  // This pass writes no PNG; it only works out how many bytes the buffer needs, at the cost of
  // encoding the picture twice.
  if (png_image_write_get_memory_size(image, size, 0, rows.data(), pc::kScreenWidth * 3, nullptr) == 0) return failed();
  png.resize(size);
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rows.data(), pc::kScreenWidth * 3, nullptr) == 0)
    return failed();
  // The write sets size to the bytes it really used, so the buffer ends exactly where the PNG
  // does.
  png.resize(size);
  return true;
}

}  // namespace host
