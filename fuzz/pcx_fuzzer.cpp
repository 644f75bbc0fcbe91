// SPDX-License-Identifier: GPL-2.0-or-later
// The PCX reader on any file. The slot's `loaded` flag is the caller's and
// must come back as it went in.
#include <cstdlib>
#include <string>

#include "gfx/gfx.h"
#include "res/res.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::powerOnOnce();
  const std::string& path = fuzz::writeInput(data, size);
  Image slot;
  slot.loaded = static_cast<std::int16_t>(size & 1);
  const std::int16_t loadedBefore = slot.loaded;
  Palette palette;
  if (fuzz::survives([&] { loadPcx(path.c_str(), &slot, &palette); })) {
    const long pixels = static_cast<long>(slot.width) * slot.height;
    if (slot.pixels == nullptr || slot.width <= 0 || slot.height <= 0 || pixels > 65535)
      fuzz::broken("a PCX picture of " + std::to_string(slot.width) + " x " + std::to_string(slot.height));
    if (slot.loaded != loadedBefore) fuzz::broken("loadPcx changed the slot's loaded flag");
    for (int i = 0; i < 255; ++i)
      if (palette.red[i] > 63 || palette.green[i] > 63 || palette.blue[i] > 63)
        fuzz::broken("colour " + std::to_string(i) + " beyond the colour table's 6 bits");
    drawImage(0, 0, slot);
  }
  std::free(slot.pixels);
  return 0;
}
