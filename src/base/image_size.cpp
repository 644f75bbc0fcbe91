// SPDX-License-Identifier: GPL-2.0-or-later
#include "base/image_size.h"

std::optional<std::string> imageSizeProblem(long long width, long long height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  if (width <= 0 || height <= 0) return "has no pixels (" + size + ")";
  // The sides are bounded before they are multiplied, so the product below cannot overflow,
  // whatever the caller passes.
  if (width > kMaxImageSide || height > kMaxImageSide)
    return "is too large (" + size + ", a side over " + std::to_string(kMaxImageSide) + ")";
  // 255 x 257 is exactly 65535 and passes; 256 x 256 is 65536 and does not.
  if (width * height > kMaxImagePixels)
    return "is too large (" + size + ", more than " + std::to_string(kMaxImagePixels) + " pixels)";
  return std::nullopt;
}
