// SPDX-License-Identifier: GPL-2.0-or-later
// The data tool's PNG reader on any file: a picture comes out with a size
// the game can hold and one colour index per pixel, or the file is refused
// with a reason; nothing is taken into memory beyond what the file holds.
#include <string>
#include <vector>

#include "base/image_size.h"
#include "datlib/data_error.h"
#include "datlib/png_io.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  try {
    std::vector<dat::Rgb> colours;
    const dat::Picture picture = dat::decodeIndexedPng(bytes, "input.png", &colours);
    if (imageSizeProblem(picture.width, picture.height))
      fuzz::broken("a picture of " + std::to_string(picture.width) + " x " + std::to_string(picture.height));
    if (picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
      fuzz::broken("the pixels do not fill the picture");
    if (colours.size() > 256) fuzz::broken("more than 256 colours");
  } catch (const dat::DataError& e) {
    if (std::string(e.what()).rfind("input.png: ", 0) != 0) fuzz::broken("a refusal that does not name the file");
  }
  return 0;
}
