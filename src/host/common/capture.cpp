// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/common/capture.h"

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
  std::vector<std::uint8_t> png;
  std::string reason;
  if (!encodeScreenshot(vga, png, reason)) {
    error = "cannot write " + path + ": " + reason;
    return false;
  }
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
