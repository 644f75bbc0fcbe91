// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/capture.h"

#include <png.h>

#include <cstring>
#include <span>
#include <vector>

#include "sys/save_file.h"

namespace host {
namespace {

// A capture is saved as every file is: a device, a FIFO or a folder in its
// place is refused, and the file appears whole.
bool writeBytes(const void* data, std::size_t size, const std::string& path, std::string& error) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::string reason;
  if (sys::saveFile(path, std::span<const std::uint8_t>(bytes, size), reason)) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

}  // namespace

bool writeScreenshot(const pc::Vga& vga, const std::string& path, std::string& error) {
  std::vector<std::uint32_t> rgb(pc::kVisibleSize);
  vga.toRgb(rgb.data());
  std::vector<std::uint8_t> rows(pc::kVisibleSize * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    rows[3 * i] = static_cast<std::uint8_t>(rgb[i] >> 16);
    rows[3 * i + 1] = static_cast<std::uint8_t>(rgb[i] >> 8);
    rows[3 * i + 2] = static_cast<std::uint8_t>(rgb[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = pc::kScreenWidth;
  image.height = pc::kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (png_image_write_get_memory_size(image, size, 0, rows.data(), pc::kScreenWidth * 3, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  std::vector<std::uint8_t> png(size);
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rows.data(), pc::kScreenWidth * 3, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  png.resize(size);
  return writeBytes(png.data(), png.size(), path, error);
}

bool writeVgaDump(const pc::Vga& vga, const std::string& path, std::string& error) {
  std::vector<std::uint8_t> bytes(vga.memory(), vga.memory() + pc::kWindowSize);
  for (int i = 0; i < 256; ++i) {
    const auto& c = vga.colour(i);
    bytes.insert(bytes.end(), c.begin(), c.end());
  }
  return writeBytes(bytes.data(), bytes.size(), path, error);
}

bool writeTextFile(const std::string& text, const std::string& path, std::string& error) {
  return writeBytes(text.data(), text.size(), path, error);
}

}  // namespace host
