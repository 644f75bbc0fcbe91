// SPDX-License-Identifier: GPL-2.0-or-later
// An image slot that a screen holds only while it runs. Its pixel memory goes
// back to the heap as the screen returns, or as the program ends from inside
// it.
#pragma once
#include <cstdlib>

#include "base/game_state.h"

struct LocalSlot {
  Image image;

  LocalSlot() = default;
  LocalSlot(const LocalSlot&) = delete;
  LocalSlot& operator=(const LocalSlot&) = delete;
  ~LocalSlot() {
    std::free(image.pixels);
    image.pixels = nullptr;
    image.loaded = 0;
  }
};
