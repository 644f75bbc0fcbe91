// SPDX-License-Identifier: GPL-2.0-or-later
// The archive reader on any file: the palette and every entry from 0 to 40
// into one slot (so that later loads resize its block), each image drawn at
// the top left and across the end of the display window.
#include <cstdlib>
#include <string>

#include "gfx/gfx.h"
#include "res/res.h"
#include "support.h"

namespace {

void checkSlot(const Image& slot, int entry) {
  const long pixels = static_cast<long>(slot.width) * slot.height;
  if (slot.loaded != 1 || slot.pixels == nullptr || slot.width <= 0 || slot.height <= 0 || pixels > 65535)
    fuzz::broken("entry " + std::to_string(entry) + " loaded as a slot of " + std::to_string(slot.width) + " x " +
                 std::to_string(slot.height) + ", loaded " + std::to_string(slot.loaded));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::powerOnOnce();
  const std::string& path = fuzz::writeInput(data, size);
  Palette palette;
  fuzz::survives([&] { loadPalette(path.c_str(), &palette); });

  Image slot;
  for (std::int16_t entry = 0; entry <= 40; ++entry) {
    if (!fuzz::survives([&] { loadImage(path.c_str(), &slot, entry); })) continue;
    checkSlot(slot, entry);
    drawImage(0, 0, slot);
    drawImage(319, 199, slot);
  }
  std::free(slot.pixels);
  return 0;
}
