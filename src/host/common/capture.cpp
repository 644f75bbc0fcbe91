// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/capture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {
namespace {

bool writeBytes(const void* data, std::size_t size, const std::string& path, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  if (std::fwrite(data, 1, size, f) != size) {
    const int reason = errno;
    std::fclose(f);
    error = "cannot write " + path + ": " + std::strerror(reason);
    return false;
  }
  if (std::fclose(f) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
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
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  if (png_image_write_to_stdio(&image, f, 0, rows.data(), pc::kScreenWidth * 3, nullptr) == 0) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    std::fclose(f);
    return false;
  }
  if (std::fclose(f) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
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
